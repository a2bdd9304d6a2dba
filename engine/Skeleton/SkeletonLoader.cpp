/*
 * Builds a `SkeletonData` from the text or parsed JSON of a skeleton file. `LoadFile` passes the
 * file's text to `LoadText`, which parses it, hands it to `Read` and logs what `Read` collected.
 * `Read` goes through bones, slots, skins and animations in that order, because the later steps
 * resolve names into indices of the lists built before them. A bone without a usable name or
 * parent refuses the whole skeleton, while faults further on are reported and loading continues.
 * Shapes are turned into outlines and triangles here, so drawing needs no shape maths.
 */
#include "engine/Skeleton/SkeletonLoader.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace Mirefold::Engine {
namespace {

using Json = nlohmann::json;

// Reads typed values out of JSON objects for one skeleton and notes problems in the caller's
// `errors`, which must outlive it. Wrong types give a fallback, so reading can go on.
class Reader {
public:
    Reader(std::string name, std::vector<std::string>& errors) : _name(std::move(name)), _errors(errors) {}

    void Error(const std::string& message) const {
        _errors.push_back("Skeleton '" + _name + "': " + message);
    }

    // A missing key gives `fallback` silently; a value of the wrong type, null included, gives it
    // with an error.
    float Float(const Json& object, const char* key, float fallback, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) {
            Error(where + ": '" + key + "' is not a number");
            return fallback;
        }
        return it->get<float>();
    }

    // Missing and null both read as an empty text without an error, so callers cannot tell them
    // from an empty string.
    std::string String(const Json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return {};
        if (!it->is_string()) {
            Error(where + ": '" + key + "' is not a text");
            return {};
        }
        return it->get<std::string>();
    }

    /// The tabulated Bézier curve of these control points. A skeleton's thousands of keys use a
    /// handful of curves, each tabulated once.
    const KeyCurve& Bezier(float cx1, float cy1, float cx2, float cy2) const {
        // By bits, so that the table is exactly the one these numbers would give.
        const std::array<std::uint32_t, 4> points{
            std::bit_cast<std::uint32_t>(cx1), std::bit_cast<std::uint32_t>(cy1),
            std::bit_cast<std::uint32_t>(cx2), std::bit_cast<std::uint32_t>(cy2)};
        for (const auto& [key, curve] : _curves)
            if (key == points) return curve;
        // Adding a curve may move the stored ones, so the reference holds only until the next new
        // curve; `ReadCurve` copies it at once.
        return _curves.emplace_back(points, KeyCurve::MakeBezier(cx1, cy1, cx2, cy2)).second;
    }

private:
    std::string _name;
    std::vector<std::string>& _errors;
    mutable std::vector<std::pair<std::array<std::uint32_t, 4>, KeyCurve>> _curves;
};

// Turns `p` counter-clockwise about the origin: (2, 0) by 90 degrees gives (0, 2), up to rounding.
Vector2 Rotate(Vector2 p, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Joins the first point to the edges that do not touch it: four points give triangles 0 1 2 and 0
// 2 3, and fewer than three give none. This covers a convex outline exactly, which rectangles,
// ellipses and capsules are.
void Fan(AttachmentData& a) {
    a.triangles.clear();
    for (std::size_t i = 1; i + 1 < a.outline.size(); ++i) {
        a.triangles.push_back(0);
        a.triangles.push_back(static_cast<std::uint16_t>(i));
        a.triangles.push_back(static_cast<std::uint16_t>(i + 1));
    }
}

// Twice the signed area of triangle o, a, b: positive when it runs counter-clockwise, negative
// when clockwise, 0 when the points are in line. (0, 0), (1, 0), (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Ear clipping of a simple polygon; false when it is not simple enough to cut.
bool Triangulate(AttachmentData& a) {
    const auto& p = a.outline;
    std::size_t n = p.size();
    if (n < 3) return false;
    float area = 0.0f;
    // Sums to twice the signed area, so the sign tells which way round the outline runs. The
    // square (0, 0), (0, 1), (1, 1), (1, 0) gives -2, clockwise.
    for (std::size_t i = 0; i < n; ++i) area += Cross({0, 0}, p[i], p[(i + 1) % n]);
    std::vector<std::uint16_t> remaining(n);
    // The corners are walked counter-clockwise whatever the file's order, since the tests below
    // take a positive cross product as convex. Four clockwise points are listed as 3, 2, 1, 0.
    for (std::size_t i = 0; i < n; ++i) remaining[i] = static_cast<std::uint16_t>(area >= 0 ? i : n - 1 - i);
    a.triangles.clear();
    std::size_t guard = 0;
    // Each pass cuts off one corner or gives up, so n points end as n - 2 triangles: five points
    // take two cuts and leave the last triangle.
    while (remaining.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            std::size_t m = remaining.size();
            std::uint16_t i0 = remaining[(i + m - 1) % m], i1 = remaining[i], i2 = remaining[(i + 1) % m];
            if (Cross(p[i0], p[i1], p[i2]) <= 0.0f) continue;  // reflex corner
            bool inside = false;
            for (std::uint16_t j : remaining) {
                if (j == i0 || j == i1 || j == i2) continue;
                // Left of or on all three edges means inside; a point on an edge counts too, so
                // that a cut does not run through another corner.
                if (Cross(p[i0], p[i1], p[j]) >= 0 && Cross(p[i1], p[i2], p[j]) >= 0 &&
                    Cross(p[i2], p[i0], p[j]) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            a.triangles.insert(a.triangles.end(), {i0, i1, i2});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A full round found no ear. The triangles cut so far stay in `a`, and `Fan` clears them
        // when the caller falls back to it.
        if (!clipped) return false;
    }
    if (remaining.size() == 3)
        a.triangles.insert(a.triangles.end(), {remaining[0], remaining[1], remaining[2]});
    return true;
}

// Fills `a` from one attachment entry; false means the caller drops it. Sizes are read for any
// type, and those the type does not use are simply kept.
bool ReadAttachment(const Reader& reader, const Json& json, AttachmentData& a, const std::string& where) {
    std::string type = reader.String(json, "type", where);
    a.x = reader.Float(json, "x", 0.0f, where);
    a.y = reader.Float(json, "y", 0.0f, where);
    a.rotation = reader.Float(json, "rotation", 0.0f, where);
    a.width = reader.Float(json, "width", 0.0f, where);
    a.height = reader.Float(json, "height", 0.0f, where);
    a.length = reader.Float(json, "length", 0.0f, where);
    a.radius = reader.Float(json, "radius", 0.0f, where);
    a.outline.clear();
    constexpr float Pi = std::numbers::pi_v<float>;
    if (type == "region") {
        a.type = AttachmentType::Region;
        a.path = reader.String(json, "path", where);
        if (a.path.empty()) reader.Error(where + ": a region needs a picture 'path'");
        // A region keeps `x`, `y` and `rotation` as they are, with no outline, because
        // `Skeleton::BuildDrawList` applies them when it places the picture.
        return true;
    }
    if (type == "rectangle") {
        a.type = AttachmentType::Rectangle;
        float w = a.width / 2, h = a.height / 2;
        a.outline = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    } else if (type == "ellipse") {
        a.type = AttachmentType::Ellipse;
        constexpr int Segments = 20;
        // Equal steps of angle from the positive x axis: point 0 is (width / 2, 0) and point 5, a
        // quarter turn on, is (0, height / 2).
        for (int i = 0; i < Segments; ++i) {
            float t = 2.0f * Pi * static_cast<float>(i) / Segments;
            a.outline.push_back({std::cos(t) * a.width / 2, std::sin(t) * a.height / 2});
        }
    } else if (type == "capsule") {
        a.type = AttachmentType::Capsule;
        constexpr int Half = 8;
        // Nine points per half circle, counter-clockwise. With length 10 and radius 2 this end
        // runs from (10, -2) through (12, 0) to (10, 2), and the next from (0, 2) through (-2, 0)
        // to (0, -2). The gaps between them form the straight sides, and the whole is 14 long.
        for (int i = 0; i <= Half; ++i) {  // the far end, then the near end
            float t = -Pi / 2 + Pi * static_cast<float>(i) / Half;
            a.outline.push_back({a.length + std::cos(t) * a.radius, std::sin(t) * a.radius});
        }
        for (int i = 0; i <= Half; ++i) {
            float t = Pi / 2 + Pi * static_cast<float>(i) / Half;
            a.outline.push_back({std::cos(t) * a.radius, std::sin(t) * a.radius});
        }
    } else if (type == "polygon") {
        a.type = AttachmentType::Polygon;
        auto it = json.find("vertices");
        // The list is flat, x0, y0, x1, y1 and so on, so three points need six numbers and an odd
        // count leaves a point without its y.
        if (it == json.end() || !it->is_array() || it->size() < 6 || it->size() % 2 != 0) {
            reader.Error(where + ": a polygon needs 'vertices' as x, y pairs (three at least)");
            return false;
        }
        for (std::size_t i = 0; i < it->size(); i += 2) {
            if (!(*it)[i].is_number() || !(*it)[i + 1].is_number()) {
                reader.Error(where + ": polygon vertices must be numbers");
                return false;
            }
            a.outline.push_back({(*it)[i].get<float>(), (*it)[i + 1].get<float>()});
        }
    } else {
        reader.Error(where + ": unknown attachment type '" + type + "'");
        return false;
    }
    // Turned about the bone's origin first and moved after, so `x` and `y` are in the bone's own
    // axes: (2, 0) with rotation 90 and x = 5 ends at (5, 2). The triangles are cut from these
    // final points.
    for (Vector2& p : a.outline) p = Rotate(p, a.rotation) + Vector2{a.x, a.y};
    if (a.type == AttachmentType::Polygon) {
        if (!Triangulate(a)) {
            reader.Error(where + ": the polygon crosses itself; it is drawn as a fan");
            Fan(a);
        }
    } else {
        Fan(a);
    }
    return true;
}

// A key's curve: "linear" (default), "stepped", or [cx1, cy1, cx2, cy2].
KeyCurve ReadCurve(const Reader& reader, const Json& key, const std::string& where) {
    // A key without a curve gets a default `KeyCurve`, as does one whose curve cannot be read, so
    // a bad curve costs neither the key nor its timeline.
    auto it = key.find("curve");
    if (it == key.end() || (it->is_string() && *it == "linear")) return {};
    if (it->is_string() && *it == "stepped") return {CurveType::Stepped, {}};
    if (it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); })) {
        return reader.Bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                             (*it)[3].get<float>());
    }
    reader.Error(where + ": unknown curve type " + it->dump() + "; read as linear");
    return {};
}

// Appends one entry each to `times`, `values` and `curves` per key, so the three lists stay in
// step. After false the timeline may be half filled and must be thrown away, as `ReadAnimation`
// does.
bool ReadKeys(const Reader& reader, const Json& keys, BoneTimeline& timeline, const std::string& where) {
    if (!keys.is_array() || keys.empty()) {
        reader.Error(where + ": keys must be a non-empty list");
        return false;
    }
    const bool rotate = timeline.channel == BoneTimeline::Channel::Rotate;
    // A missing x or y reads as 1 for a scale, where 0 would collapse the bone, and as 0 for a
    // translation.
    const float neutral = timeline.channel == BoneTimeline::Channel::Scale ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& key = keys[i];
        std::string at = where + " key " + std::to_string(i);
        if (!key.is_object()) {
            reader.Error(at + ": not an object");
            return false;
        }
        float time = reader.Float(key, "time", 0.0f, at);
        // Equal times pass, so 0, 0.5, 0.5 is accepted while 0, 0.5, 0.3 loses the whole timeline.
        if (!timeline.times.empty() && time < timeline.times.back()) {
            reader.Error(at + ": keys must be in time order; timeline skipped");
            return false;
        }
        timeline.times.push_back(time);
        if (rotate) {
            timeline.values.push_back({reader.Float(key, "value", 0.0f, at), 0.0f});
        } else {
            timeline.values.push_back(
                {reader.Float(key, "x", neutral, at), reader.Float(key, "y", neutral, at)});
        }
        timeline.curves.push_back(ReadCurve(reader, key, at));
    }
    return true;
}

float LastTime(const std::vector<float>& times) {
    return times.empty() ? 0.0f : times.back();
}

// `data` must already hold its bones and slots, since names are turned into their indices here.
// Bones and slots with unknown names are reported and skipped, and the rest of the animation is
// kept.
void ReadAnimation(const Reader& reader, const SkeletonData& data, const std::string& name, const Json& json,
                   const Json& eventDefaults, Animation& animation) {
    animation.name = name;
    const std::string where = "animation '" + name + "'";
    // The stated duration is a lower bound that grows to the last key of the timelines below: 1
    // with a last key at 1.5 becomes 1.5, while 2 stays 2.
    float duration = reader.Float(json, "duration", 0.0f, where);
    if (auto bones = json.find("bones"); bones != json.end() && bones->is_object()) {
        for (const auto& [boneName, channels] : bones->items()) {
            int bone = data.FindBone(boneName);
            if (bone < 0) {
                reader.Error(where + ": unknown bone '" + boneName + "'; its keys are skipped");
                continue;
            }
            for (const auto& [channelName, keys] : channels.items()) {
                BoneTimeline timeline;
                timeline.bone = bone;
                if (channelName == "rotate") {
                    timeline.channel = BoneTimeline::Channel::Rotate;
                } else if (channelName == "translate") {
                    timeline.channel = BoneTimeline::Channel::Translate;
                } else if (channelName == "scale") {
                    timeline.channel = BoneTimeline::Channel::Scale;
                } else {
                    reader.Error(where + ", bone '" + boneName + "': unknown channel '" + channelName + "'");
                    continue;
                }
                if (!ReadKeys(reader, keys, timeline, where + ", bone '" + boneName + "' " + channelName))
                    continue;
                duration = std::max(duration, LastTime(timeline.times));
                animation.bones.push_back(std::move(timeline));
            }
        }
    }
    if (auto slots = json.find("slots"); slots != json.end() && slots->is_object()) {
        for (const auto& [slotName, channels] : slots->items()) {
            int slot = data.FindSlot(slotName);
            auto keys = channels.find("attachment");
            if (slot < 0 || keys == channels.end() || !keys->is_array()) {
                reader.Error(where + ": slot '" + slotName + "' is unknown or has no 'attachment' keys");
                continue;
            }
            AttachmentTimeline timeline;
            timeline.slot = slot;
            for (const Json& key : *keys) {
                timeline.times.push_back(reader.Float(key, "time", 0.0f, where));
                timeline.names.push_back(reader.String(key, "name", where));
            }
            duration = std::max(duration, LastTime(timeline.times));
            animation.attachments.push_back(std::move(timeline));
        }
    }
    if (auto events = json.find("events"); events != json.end() && events->is_array()) {
        for (const Json& key : *events) {
            AnimationEvent event;
            event.name = reader.String(key, "name", where + " event");
            // An empty object when the event has no entry, so the nested reads below end at 0 or
            // an empty text. The check comes first because `[]` on a const object needs the key to
            // exist.
            const Json defaults =
                eventDefaults.contains(event.name) ? eventDefaults[event.name] : Json::object();
            event.time = reader.Float(key, "time", 0.0f, where + " event");
            // The key's own value wins, then the event's default, then 0. It is read as a float
            // and cut towards zero, so 2.7 becomes 2.
            event.intValue =
                static_cast<int>(reader.Float(key, "int", reader.Float(defaults, "int", 0, where), where));
            event.floatValue = reader.Float(key, "float", reader.Float(defaults, "float", 0, where), where);
            event.stringValue = reader.String(key, "string", where);
            if (event.stringValue.empty()) event.stringValue = reader.String(defaults, "string", where);
            duration = std::max(duration, event.time);
            animation.events.push_back(std::move(event));
        }
        // Events may stand in any order in the file; the stable sort puts them by time and keeps
        // file order among equal times.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (auto order = json.find("drawOrder"); order != json.end() && order->is_array()) {
        for (const Json& key : *order) {
            std::vector<int> slots;
            auto names = key.find("order");
            if (names == key.end() || !names->is_array() || names->size() != data.slots.size()) {
                reader.Error(where + ": a drawing order key must list every slot once");
                continue;
            }
            for (const Json& slotName : *names) {
                int slot = slotName.is_string() ? data.FindSlot(slotName.get<std::string>()) : -1;
                // Stopping here leaves the list short, so the size check below refuses the key:
                // with three slots, the order a, b, b ends at two entries. Together with the equal
                // count checked above, what passes is a full permutation of the slots.
                if (slot < 0 || std::find(slots.begin(), slots.end(), slot) != slots.end()) break;
                slots.push_back(slot);
            }
            if (slots.size() != data.slots.size()) {
                reader.Error(where + ": a drawing order key must list every slot once");
                continue;
            }
            animation.drawOrder.times.push_back(reader.Float(key, "time", 0.0f, where));
            animation.drawOrder.orders.push_back(std::move(slots));
        }
        duration = std::max(duration, LastTime(animation.drawOrder.times));
    }
    animation.duration = duration;
}

void LogAll(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) Log::Error(error);
}

}  // namespace

// The skeleton's name is the file name without its last extension: "figures/wolf.json" gives
// "wolf". The result is null when the file cannot be opened or `LoadText` gives null.
std::shared_ptr<SkeletonData> SkeletonLoader::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string name = std::filesystem::path(path).stem().string();
    if (!file) {
        Log::Error("Skeleton '" + name + "': cannot read " + path);
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return LoadText(text.str(), name);
}

std::shared_ptr<SkeletonData> SkeletonLoader::LoadText(std::string_view text, std::string name) {
    std::vector<std::string> errors;
    Json json(Json::value_t::discarded);  // stays discarded when the text is refused
    std::string refused;
    Serialization::TryParseJson(text, json, refused);
    auto data = Read(json, std::move(name), errors);
    LogAll(errors);
    return data;
}

std::shared_ptr<SkeletonData> SkeletonLoader::Read(const nlohmann::json& json, std::string name,
                                                   std::vector<std::string>& errors) {
    Reader reader(name, errors);
    if (json.is_discarded() || !json.is_object()) {
        reader.Error("not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = name;

    auto bones = json.find("bones");
    if (bones == json.end() || !bones->is_array() || bones->empty()) {
        reader.Error("'bones' must be a non-empty list");
        return nullptr;
    }
    for (const Json& b : *bones) {
        BoneData bone;
        bone.name = b.is_object() ? reader.String(b, "name", "bone") : "";
        if (bone.name.empty() || data->FindBone(bone.name) >= 0) {
            reader.Error("every bone needs a unique name ('" + bone.name + "')");
            return nullptr;
        }
        std::string where = "bone '" + bone.name + "'";
        std::string parent = reader.String(b, "parent", where);
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so only bones listed earlier can be found.
            // That keeps a parent's index below its child's, which the single pass in
            // `Skeleton::UpdateWorldTransform` relies on.
            bone.parent = data->FindBone(parent);
            if (bone.parent < 0) {
                reader.Error(where + " has unknown parent '" + parent +
                             "' (parents come before their children)");
                return nullptr;
            }
        } else if (!data->bones.empty()) {
            reader.Error(where + " has no parent; only the first bone is a root");
            return nullptr;
        }
        bone.x = reader.Float(b, "x", 0.0f, where);
        bone.y = reader.Float(b, "y", 0.0f, where);
        bone.rotation = reader.Float(b, "rotation", 0.0f, where);
        bone.scaleX = reader.Float(b, "scaleX", 1.0f, where);
        bone.scaleY = reader.Float(b, "scaleY", 1.0f, where);
        bone.length = reader.Float(b, "length", 0.0f, where);
        data->bones.push_back(std::move(bone));
    }

    if (auto slots = json.find("slots"); slots != json.end() && slots->is_array()) {
        for (const Json& s : *slots) {
            SlotData slot;
            slot.name = reader.String(s, "name", "slot");
            std::string where = "slot '" + slot.name + "'";
            std::string bone = reader.String(s, "bone", where);
            slot.bone = data->FindBone(bone);
            // A skipped slot takes no index, so those after it move up: if the second of three is
            // bad, the third gets index 1.
            if (slot.name.empty() || slot.bone < 0 || data->FindSlot(slot.name) >= 0) {
                reader.Error(where + " needs a unique name and a known bone ('" + bone + "'); skipped");
                continue;
            }
            if (auto c = s.find("color"); c != s.end()) {
                if (c->is_array() && c->size() == 4 &&
                    std::all_of(c->begin(), c->end(), [](const Json& v) { return v.is_number(); })) {
                    slot.color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                                  (*c)[3].get<float>()};
                } else {
                    reader.Error(where + ": 'color' must be [r, g, b, a]");
                }
            }
            slot.attachment = reader.String(s, "attachment", where);
            data->slots.push_back(std::move(slot));
        }
    }

    // Skin 0 exists even if the file has no skins, as the fallback in `Skeleton::GetAttachment`
    // needs; a "default" in the file is found by name and fills this one. A skin gets one map per
    // slot, so the slot list must be final by now.
    data->skins.push_back(
        {"default", std::vector<std::map<std::string, AttachmentData, std::less<>>>(data->slots.size())});
    if (auto skins = json.find("skins"); skins != json.end() && skins->is_object()) {
        for (const auto& [skinName, bySlot] : skins->items()) {
            int skinIndex = data->FindSkin(skinName);
            if (skinIndex < 0) {
                data->skins.push_back(
                    {skinName,
                     std::vector<std::map<std::string, AttachmentData, std::less<>>>(data->slots.size())});
                skinIndex = static_cast<int>(data->skins.size()) - 1;
            }
            // Taken after the push above, which may move the skins, and used only until the next
            // one.
            SkinData& skin = data->skins[static_cast<std::size_t>(skinIndex)];
            for (const auto& [slotName, attachments] : bySlot.items()) {
                int slot = data->FindSlot(slotName);
                if (slot < 0) {
                    reader.Error("skin '" + skinName + "': unknown slot '" + slotName + "'");
                    continue;
                }
                for (const auto& [attachmentName, a] : attachments.items()) {
                    AttachmentData attachment;
                    attachment.name = attachmentName;
                    std::string where = "skin '" + skinName + "', slot '" + slotName + "', attachment '" +
                                        attachmentName + "'";
                    if (ReadAttachment(reader, a, attachment, where)) {
                        skin.attachments[static_cast<std::size_t>(slot)][attachmentName] =
                            std::move(attachment);
                    }
                }
            }
        }
    }
    for (const SlotData& slot : data->slots) {
        // Only a report: the slot keeps the name, which another skin may have, and shows nothing
        // while the default skin is in use.
        if (!slot.attachment.empty() && !data->skins[0].Find(data->FindSlot(slot.name), slot.attachment)) {
            reader.Error("slot '" + slot.name + "' starts with attachment '" + slot.attachment +
                         "', which the default skin lacks");
        }
    }

    const Json eventDefaults =
        json.contains("events") && json["events"].is_object() ? json["events"] : Json::object();
    if (auto animations = json.find("animations"); animations != json.end() && animations->is_object()) {
        // An `nlohmann::json` object is walked in key order, so animations end up sorted by name,
        // not in file order.
        for (const auto& [animationName, a] : animations->items()) {
            if (!a.is_object()) {
                reader.Error("animation '" + animationName + "' is not an object");
                continue;
            }
            Animation animation;
            ReadAnimation(reader, *data, animationName, a, eventDefaults, animation);
            data->animations.push_back(std::move(animation));
        }
    }
    return data;
}

}  // namespace Mirefold::Engine
