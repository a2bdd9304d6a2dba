/*
 * Writes the state of the interface as JSON snapshots. DescribeInterface refreshes the system,
 * then walks the canvases in order and records each drawn element. UIDumpFile keeps every snapshot
 * as text and rewrites the whole file at each capture. Requests for the next frame wait in a list
 * that its render-stage callback empties through CaptureNow.
 */
#include "engine/UI/UIDump.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"

#include <cmath>
#include <fstream>
#include <system_error>

namespace Mirefold::Engine::UI {
namespace {

// Keeps one decimal, so 12.34 becomes 12.3. Working in double avoids the long tail of digits a
// widened float would print.
double Round(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

}  // namespace

nlohmann::ordered_json DescribeInterface(UISystem& system) {
    // Must come first: the rectangles read below and the raycast inside CheckClickable do not
    // refresh anything themselves.
    system.Refresh();
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    Vector2 screen{0, 0};
    for (Canvas* canvas : system.GetCanvases()) {
        screen = canvas->GetScreenSize();
        const Rect shown{0, 0, screen.x, screen.y};
        for (RectTransform* element : canvas->GetDrawOrder()) {
            const Rect r = element->GetScreenRect();
            // What remains after cutting to the screen and then to the masks is the part a player
            // can see; if nothing remains, the element counts as not visible.
            Rect area = Rect::Intersect(r, shown);
            if (element->IsClipped()) area = Rect::Intersect(area, element->GetClipRect());
            Vector2 point;
            nlohmann::ordered_json entry = {
                {"path", element->GetPath()},
                {"rect", {Round(r.x), Round(r.y), Round(r.width), Round(r.height)}},
            };
            if (const auto* label = element->GetGraphicOf<Label>()) entry["text"] = label->GetPlainText();
            entry["visible"] = element->GetGroupAlpha() > 0.01f && !area.IsEmpty();
            // An empty reason means clickable. The point is needed only for the call.
            entry["interactable"] = CheckClickable(system, *element, point).empty();
            elements.push_back(std::move(entry));
        }
    }
    // A focused element that is not composed is reported as null, the same as no focus.
    const RectTransform* focused = system.GetFocused();
    return {
        {"frame", Time::GetFrameCount()},
        {"time", Time::GetUnscaledTime()},
        {"screen", {screen.x, screen.y}},
        {"inputBlocked", system.IsInputBlocked()},
        {"focused", focused && focused->IsComposed() ? nlohmann::ordered_json(focused->GetPath())
                                                     : nlohmann::ordered_json()},
        {"elements", std::move(elements)},
    };
}

UIDumpFile::UIDumpFile(std::filesystem::path path) : _path(std::move(path)) {
    // The callback captures this, so the object must stay at its address and the destructor has to
    // remove the hook. The list is moved out before the loop, so a request made during a capture
    // waits for a later frame.
    _callback = Engine::Current().AddStageCallback(FrameStage::Render, [this] {
        auto pending = std::move(_pending);
        _pending.clear();
        for (const Pending& p : pending) CaptureNow(p.reason, p.screenshot);
    });
}

UIDumpFile::~UIDumpFile() {
    if (Engine* engine = Engine::TryCurrent()) engine->RemoveStageCallback(_callback);
}

void UIDumpFile::CaptureAtNextFrame(std::string reason, std::string screenshot) {
    _pending.push_back({std::move(reason), std::move(screenshot)});
}

bool UIDumpFile::CaptureNow(const std::string& reason, const std::string& screenshot) {
    nlohmann::ordered_json snapshot = {{"reason", reason}};
    if (!screenshot.empty()) snapshot["screenshot"] = screenshot;
    if (UISystem* system = UISystem::Find()) {
        snapshot.update(DescribeInterface(*system));
    } else {
        // Without an interface the snapshot still gets a frame and an empty element list, so both
        // keys exist in every snapshot.
        snapshot["frame"] = Time::GetFrameCount();
        snapshot["elements"] = nlohmann::ordered_json::array();
    }
    // Stored before writing, so a snapshot whose write fails is still included in the next
    // capture's file.
    _snapshots.push_back(snapshot.dump());

    std::string text = "{\"snapshots\": [\n";
    for (std::size_t i = 0; i < _snapshots.size(); ++i) text += (i ? ",\n" : "") + _snapshots[i];
    text += "\n]}\n";
    // The temporary file sits beside the target, so the rename stays within one directory.
    std::filesystem::path temporary = _path;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename. The explicit flush brings out
        // errors that buffered writing would hide until then.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            Log::Error("Cannot write the interface dump " + temporary.string());
            return false;
        }
    }
    std::error_code error;
    // A failed write has returned by now, leaving the previous file in place.
    std::filesystem::rename(temporary, _path, error);
    if (error) {
        Log::Error("Cannot write the interface dump " + _path.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace Mirefold::Engine::UI
