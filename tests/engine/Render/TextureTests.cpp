/*
 * Checks when a texture's pixels are painted, released and painted again. A lazy texture runs its
 * painter on the first request and can give its pixels up, since the painter can make them again;
 * one made from a finished image cannot. A shared counter records how often the painter ran.
 */
#include "engine/Render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Mirefold::Engine;

namespace {

/// A painted texture that counts its paintings.
Texture Counted(const std::shared_ptr<int>& paintings) {
    // The painter holds its own share of the counter, so the count stays valid however long a
    // texture handle lives. The odd pixel makes the equality checks notice more than a uniform
    // fill.
    return Texture::Lazy(8, 4, [paintings] {
        ++*paintings;
        Image image(8, 4, Color(0.2f, 0.4f, 0.6f));
        image.SetPixel(3, 1, Color(1, 0, 0, 0.5f));
        return image;
    });
}

}  // namespace

TEST(Texture, ReleasedPixelsOfAPaintedTextureArePaintedAgainAlikeOnlyWhenAskedFor) {
    auto paintings = std::make_shared<int>(0);
    const Texture texture = Counted(paintings);
    EXPECT_FALSE(texture.ReleasePixels());  // nothing painted yet
    const Image first = texture.GetImage();
    texture.GetImage();
    EXPECT_EQ(*paintings, 1);

    const Texture copy = texture;  // handles share the pixels and their release
    EXPECT_TRUE(copy.ReleasePixels());
    EXPECT_FALSE(texture.IsGenerated());
    // There is nothing left to release, and asking must not paint: the count stays at 1 until
    // GetImage.
    EXPECT_FALSE(texture.ReleasePixels());
    EXPECT_EQ(*paintings, 1);
    EXPECT_EQ(texture.GetImage(), first);
    EXPECT_EQ(*paintings, 2);
    EXPECT_TRUE(copy.IsGenerated());
    EXPECT_EQ(texture.GetWidth(), 8);
    EXPECT_EQ(texture.GetHeight(), 4);
}

TEST(Texture, FinishedPixelsAreNeverReleased) {
    const Image image(4, 2, Color(0, 1, 0));
    const Texture texture = Texture::FromImage(image);
    EXPECT_FALSE(texture.ReleasePixels());
    EXPECT_TRUE(texture.IsGenerated());
    EXPECT_EQ(texture.GetImage(), image);
    // A texture without an image has nothing to give up either.
    EXPECT_FALSE(Texture().ReleasePixels());
}
