#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Mirefold::Engine::UI {

class UISystem;

/// The shown interface as JSON: the frame, the screen size, whether input is blocked, the focused
/// element, and every shown element in drawing order (canvases back to front) with its path, its
/// screen rectangle in pixels ([x, y, width, height] from the bottom-left corner, the bounding
/// box when rotated), its text (labels only, without style tags), whether it is visible (not
/// faded out, clipped away or off screen) and whether it is interactable (a tap would click it
/// now). Refreshes the canvases first.
nlohmann::ordered_json DescribeInterface(UISystem& system);

/// A JSON file of interface snapshots, `{"snapshots": [...]}`, rewritten whole (atomically) at
/// each capture so that it is always complete. Each snapshot is `DescribeInterface` with what it
/// was taken for ("screenshot" with the picture's file, or "exit").
class UIDumpFile {
public:
    /// Registers a render-stage hook on the current engine for `CaptureAtNextFrame`.
    explicit UIDumpFile(std::filesystem::path path);
    ~UIDumpFile();
    UIDumpFile(const UIDumpFile&) = delete;
    UIDumpFile& operator=(const UIDumpFile&) = delete;

    /// Takes a snapshot at the render stage of the next frame (the one a screenshot requested now
    /// shows).
    void CaptureAtNextFrame(std::string reason, std::string screenshot = {});
    /// Takes a snapshot now and rewrites the file; false (logged) when it cannot be written or no
    /// interface exists.
    bool CaptureNow(const std::string& reason, const std::string& screenshot = {});
    std::size_t GetSnapshotCount() const { return _snapshots.size(); }
    const std::filesystem::path& GetPath() const { return _path; }

private:
    std::filesystem::path _path;
    std::vector<std::string> _snapshots;
    struct Pending {
        std::string reason;
        std::string screenshot;
    };
    std::vector<Pending> _pending;
    int _callback = 0;
};

}  // namespace Mirefold::Engine::UI
