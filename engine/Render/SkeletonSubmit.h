#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Transform2D.h"
#include "engine/Skeleton/SkeletonDrawList.h"

namespace Mirefold::Engine {

class SpriteSource;

/// Adds a posed skeleton to `list` under `key`: silhouette pieces as flat meshes (runs of pieces of
/// one colour share one mesh), region attachments as sprites fetched from `pictures` by picture
/// path, centred on their transform and drawn at their size. Every colour is multiplied by `tint`.
/// Without pictures region attachments are skipped. `world` maps the skeleton's space to the world (the
/// figure's scene object; its `z` is the depth of every piece).
void SubmitSkeleton(DrawList& list, const SkeletonDrawList& skeleton, const DrawKey& key,
                    SpriteSource* pictures, Color tint, const Transform2D& world);
/// The same with the skeleton's space taken as the world.
void SubmitSkeleton(DrawList& list, const SkeletonDrawList& skeleton, const DrawKey& key,
                    SpriteSource* pictures, Color tint);

}  // namespace Mirefold::Engine
