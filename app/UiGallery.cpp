// The interface toolkit's gallery: one screen of every kind of element, rendered headless at a
// 16:9 and a wide phone resolution, so that sharpness and layout can be checked by eye.
#include "UiGallery.h"

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Controls.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UIBuilder.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UISystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;

const Color Ink = Color::FromBytes(34, 30, 46);
const Color Cream = Color::FromBytes(250, 244, 232);
const Color Gold = Color::FromBytes(255, 208, 64);
// Indexed directly by the code below: the grid in Lists uses entries 0 to 7, its rows wrap with i
// % 8, and the dials in Numbers use 2 to 4. Removing an entry means changing those bounds as well.
const Color Rarities[] = {Color::FromBytes(170, 170, 170), Color::FromBytes(90, 200, 90),
                          Color::FromBytes(70, 140, 255),  Color::FromBytes(170, 90, 240),
                          Color::FromBytes(255, 150, 40),  Color::FromBytes(235, 60, 70),
                          Color::FromBytes(255, 215, 0),   Color::FromBytes(120, 220, 230)};

// Builds one interface tree in the constructor and then draws that same tree at any number of
// resolutions through Render. The three column builders fill the panel bodies, and two of them
// leave pointers behind: Controls sets play and Lists sets scroll, which Render then uses for
// focus and scroll position. Failures are gathered in ok rather than thrown, so one bad picture
// doesn't stop the next.
class Gallery {
public:
    Gallery() {
        // The canvas is kept as a pointer because the resize callback needs it later. That
        // callback captures this, so the Gallery must stay at the same address for as long as the
        // canvas may call it.
        canvas = &CreateCanvas("GalleryCanvas");
        // The game's rule: fit the width up to 1.8 : 1, the height from 1.9 : 1.
        canvas->onScreenResized = [this](int w, int h) {
            // Worked through: 1280x720 is about 1.78, which gives -0.2 and clamps to 0, the width.
            // 2340x1080 is about 2.17, which gives 3.7 and clamps to 1, the height. A ratio of
            // 1.85 blends both at 0.5. The cast matters, as integer division would turn 1280/720
            // into 1.
            canvas->SetMatchWidthOrHeight(std::clamp((static_cast<float>(w) / h - 1.8f) * 10, 0.0f, 1.0f));
        };
        RectTransform& root = canvas->GetRect();
        RectTransform& sky = CreateElement(root, "Background");
        sky.Stretch();
        AddImage(sky, {}, Color::FromBytes(38, 44, 70));

        Label& title = AddLabel(Place(root, "Title", {0.5f, 1}, {1200, 110}, {0, -10}), "Interface toolkit",
                                72, FontFace::Display, Alignment::MiddleCenter, Cream);
        title.SetOutline(4, Ink);
        title.SetShadow({0, -6}, Color(0, 0, 0, 0.45f));

        RectTransform& columns = CreateElement(root, "Columns");
        // The title is 110 tall and starts 10 below the top edge, so it ends at 120. The 140 inset
        // keeps the columns 20 clear of it.
        columns.Stretch({40, 40, 140, 40});
        auto& row = columns.GetSceneObject()->AddComponent<HorizontalLayout>();
        row.SetSpacing(30);
        // Panel gives its element no size, so the row has to set both width and height, and
        // expanding shares out all the space between the three columns.
        row.SetControlChildSize(true, true);
        row.SetExpandChildren(true, true);
        Controls(Panel(columns, "Controls", "Buttons and switches"));
        Numbers(Panel(columns, "Numbers", "Bars and numbers"));
        Lists(Panel(columns, "Lists", "Lists and grids"));
    }

    // The order matters: the screen size comes first, a refresh lays the tree out for it, focus
    // and scroll are set on that layout, and a second refresh applies them before drawing. The
    // picture and the JSON are both taken after that, so they describe the same state.
    void Render(int width, int height, const std::string& file) {
        RenderSystem::Get().SetScreenSize(width, height);
        // The scroll position below is a fraction of the overflow, so the content height must
        // already be worked out for this screen size.
        UISystem::Get().Refresh();
        // The focus ring around the primary button, as keys or a gamepad show it.
        UISystem::Get().SetFocus(play);
        UISystem::Get().MoveFocus({0, 0});
        // Set again so that the focus ends on the primary button, whatever the zero move selected.
        UISystem::Get().SetFocus(play);
        // A position between the ends leaves rows hidden both above and below, so the picture
        // shows the mask cutting at both edges.
        scroll->SetNormalizedPosition({0, 0.62f});
        UISystem::Get().Refresh();
        auto renderer = Renderer::CreateOffscreen(width, height);
        if (!renderer) {
            // Without a renderer neither the picture nor the JSON is written for this size, but
            // the caller can still try the next one.
            ok = false;
            return;
        }
        RenderSystem::Get().RenderTo(*renderer);
        // The &= keeps an earlier failure: a later success can't turn ok back to true. It also
        // doesn't short-circuit, so the picture is saved even after a failure.
        ok &= renderer->ReadPixels().TrySavePng(file + ".png");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(file + ".json") << DescribeInterface(UISystem::Get()).dump(1) << "\n";
    }

    bool ok = true;

private:
    // Takes the name without its folder: Art("Bar") asks the sprite factory for "UI/Bar".
    Sprite Art(const char* name) {
        return RenderSystem::Get().GetSpriteFactory().Get(std::string("UI/") + name);
    }

    // Creates and positions an element in one call. The point is a fraction of the parent, with
    // {0.5f, 1} the middle of its top edge, so elements hung from the top use a negative y to move
    // down.
    static RectTransform& Place(RectTransform& parent, const std::string& name, Vector2 point, Vector2 size,
                                Vector2 position = {0, 0}) {
        RectTransform& rect = CreateElement(parent, name);
        rect.Place(point, size, position);
        return rect;
    }

    /// A cream panel with a title strip; returns the area below the title.
    RectTransform& Panel(RectTransform& parent, const std::string& name, const char* heading) {
        RectTransform& panel = CreateElement(parent, name);
        AddImage(panel, Art("Panel"));
        RectTransform& strip = CreateElement(panel, "Heading");
        // Anchored across the whole top edge, so the x of the size delta is a difference from the
        // panel's width: -24 leaves 12 free on each side. The y is a plain height of 70.
        strip.SetAnchors({0, 1}, {1, 1});
        strip.SetPivot({0.5f, 1});
        strip.SetSizeDelta({-24, 70});
        strip.SetAnchoredPosition({0, -14});
        AddImage(strip, Art("PanelDark"));
        AddLabel(strip, heading, 36, FontFace::Display, Alignment::MiddleCenter, Cream);
        RectTransform& body = CreateElement(panel, "Body");
        // The strip covers 14 to 84 below the panel's top, so an inset of 100 starts the body 16
        // under it. The body is the strip's sibling, so a layout added to it doesn't move the
        // heading.
        body.Stretch({24, 24, 100, 24});
        return body;
    }

    // Image, Label and Button all sit on the one returned element, so callers can fetch the Button
    // or the Label from it with GetComponent. Only the size is set here; the position comes from
    // the parent's layout or from a later Place, as for the claim buttons in Lists.
    RectTransform& MakeButton(RectTransform& parent, const std::string& name, const char* text, Color color,
                              Vector2 size) {
        RectTransform& rect = CreateElement(parent, name);
        rect.SetSizeDelta(size);
        AddImage(rect, Art("Button"), color);
        Label& label = AddLabel(rect, text, 40, FontFace::Display, Alignment::MiddleCenter, Color::White());
        label.SetOutline(3, Color(0, 0, 0, 0.55f));
        rect.GetSceneObject()->AddComponent<Button>();
        return rect;
    }

    void Controls(RectTransform& body) {
        // The column decides positions, while each child added below brings its own size through
        // its size delta.
        auto& column = body.GetSceneObject()->AddComponent<VerticalLayout>();
        column.SetSpacing(22);
        column.SetChildAlignment(Alignment::UpperCenter);
        // Kept for Render, which puts the focus on this button.
        play = &MakeButton(body, "Play", "PLAY", Color::FromBytes(255, 160, 40), {420, 110});
        MakeButton(body, "Shop", "SHOP", Color::FromBytes(70, 150, 255), {420, 96});
        RectTransform& locked =
            MakeButton(body, "Locked", "LOCKED", Color::FromBytes(150, 150, 160), {420, 96});
        locked.GetSceneObject()->GetComponent<Button>()->SetInteractable(false);
        AddImage(Place(locked, "Lock", {0, 0.5f}, {56, 56}, {24, 0}), Art("Lock"), Color(1, 1, 1, 0.9f));
        RectTransform& advert = MakeButton(body, "Advert", "FREE", Color::FromBytes(90, 200, 110), {420, 96});
        AddImage(Place(advert, "Play", {0, 0.5f}, {56, 56}, {24, 0}), Art("ArrowRight"));

        // The first pass draws a switch that is on, the second one that is off. Handle and text
        // swap sides: on puts the handle 4 in from the right edge and the text on the left, off
        // mirrors both.
        for (int i = 0; i < 2; ++i) {
            RectTransform& line = CreateElement(body, i == 0 ? "Sound" : "Music");
            line.SetSizeDelta({420, 64});
            AddLabel(Place(line, "Name", {0, 0.5f}, {200, 60}), i == 0 ? "Sound" : "Music", 34,
                     FontFace::Bold, Alignment::MiddleLeft, Ink);
            RectTransform& track = Place(line, "Switch", {1, 0.5f}, {150, 60});
            AddImage(track, Art("Bar"),
                     i == 0 ? Color::FromBytes(90, 200, 110) : Color::FromBytes(150, 150, 160));
            AddImage(
                Place(track, "Handle", {i == 0 ? 1.0f : 0.0f, 0.5f}, {52, 52}, {i == 0 ? -4.0f : 4.0f, 0}),
                Art("Circle"));
            AddLabel(
                Place(track, "State", {i == 0 ? 0.0f : 1.0f, 0.5f}, {90, 50}, {i == 0 ? 8.0f : -8.0f, 0}),
                i == 0 ? "ON" : "OFF", 26, FontFace::Bold, Alignment::MiddleCenter, Color::White());
            auto& toggle = track.GetSceneObject()->AddComponent<Toggle>();
            // The colour, handle and text above are placed by hand, so this value has to agree
            // with them: on for Sound, off for Music.
            toggle.SetIsOn(i == 0, false);
        }

        RectTransform& tabs = CreateElement(body, "Tabs");
        tabs.SetSizeDelta({420, 70});
        auto& tabRow = tabs.GetSceneObject()->AddComponent<HorizontalLayout>();
        tabRow.SetSpacing(8);
        tabRow.SetControlChildSize(true, true);
        tabRow.SetExpandChildren(true, true);
        auto& view = tabs.GetSceneObject()->AddComponent<TabView>();
        const char* names[] = {"Weapon", "Hat", "Cape"};
        for (int i = 0; i < 3; ++i) {
            RectTransform& tab = CreateElement(tabs, names[i]);
            // The middle tab is coloured as the selected one by hand, and must match the index
            // given to Select below.
            AddImage(tab, Art("Tile"), i == 1 ? Gold : Color::FromBytes(120, 110, 140));
            AddLabel(tab, names[i], 28, FontFace::Bold, Alignment::MiddleCenter, i == 1 ? Ink : Cream);
            // There are no pages behind these tabs, hence the null in place of one.
            view.AddTab(tab.GetSceneObject()->AddComponent<Toggle>(), nullptr);
        }
        // Comes after the loop, because tab 1 must have been added before it can be selected.
        view.Select(1, false);
    }

    void Numbers(RectTransform& body) {
        // Builds one bar, hung y below the top of the body. The fill and the text are separate
        // arguments and aren't checked against each other, so change them together: 0.68 goes with
        // "6.8K / 10K".
        auto bar = [&](const std::string& name, float y, float fill, Color color, const char* text) {
            RectTransform& track = Place(body, name, {0.5f, 1}, {480, 56}, {0, y});
            AddImage(track, Art("Bar"));
            RectTransform& inner = CreateElement(track, "Fill");
            // An inset of 2 leaves the track visible as a thin border around the fill.
            inner.Stretch({2, 2, 2, 2});
            UI::Image& image = AddImage(inner, Art("BarFill"), color);
            image.SetFill(UI::Image::FillMethod::Horizontal);
            // The element keeps its full width and only the drawn part of the image changes, so
            // the art isn't squeezed at low values.
            image.SetFillAmount(fill);
            // Children draw over their parent: the value goes after the fill.
            RectTransform& value = CreateElement(track, "Value");
            value.Stretch();
            AddLabel(value, text, 30, FontFace::Bold, Alignment::MiddleCenter, Color::White())
                .SetOutline(2, Color(0, 0, 0, 0.7f));
        };
        bar("Health", -10, 0.68f, Color::FromBytes(235, 60, 70), "6.8K / 10K");
        bar("Stagger", -80, 0.3f, Color::FromBytes(253, 201, 38), "30%");
        bar("Upgrade", -150, 1.0f, Color::FromBytes(90, 200, 110), "12 / 12");

        for (int i = 0; i < 3; ++i) {
            const float amounts[] = {0.25f, 0.6f, 0.9f};
            RectTransform& dial =
                Place(body, "Timer" + std::to_string(i), {0.5f, 1}, {120, 120}, {-205.0f + 125 * i, -250});
            AddImage(dial, Art("Circle"), Color(0, 0, 0, 0.35f));
            // At 104 inside 120, the sweep leaves a dark rim of 8 all round.
            RectTransform& sweep = Place(dial, "Sweep", {0.5f, 0.5f}, {104, 104});
            UI::Image& image = AddImage(sweep, Art("Circle"), Rarities[2 + i]);
            image.SetFill(UI::Image::FillMethod::Radial, 2);
            image.SetFillAmount(amounts[i]);
            AddLabel(Place(dial, "Value", {0.5f, 0.5f}, {120, 60}),
                     std::to_string(static_cast<int>(amounts[i] * 100)) + "%", 30, FontFace::Bold,
                     Alignment::MiddleCenter, Color::White())
                .SetOutline(2, Ink);
        }

        // The colour tag applies only to the text it encloses; the rest keeps the label's own
        // colour.
        AddLabel(Place(body, "Gold", {0, 1}, {480, 60}, {20, -395}), "Gold <color=#FFD000>12.5K</color>", 44,
                 FontFace::Display, Alignment::MiddleLeft, Ink);
        AddLabel(Place(body, "Power", {0, 1}, {480, 60}, {20, -455}),
                 "Power <color=#30B040>+15%</color>  <color=#E03040>-2%</color>", 36, FontFace::Bold,
                 Alignment::MiddleLeft, Ink);
        AddLabel(Place(body, "Clock", {0, 1}, {480, 50}, {20, -510}), "Next in 03:59:12", 32, FontFace::Mono,
                 Alignment::MiddleLeft, Color::FromBytes(90, 80, 110));

        // A badge with its number on a tile, and a label that grows with its text.
        RectTransform& tile = Place(body, "Summon", {0.5f, 1}, {150, 150}, {190, -235});
        AddImage(tile, Art("Tile"), Rarities[3]);
        AddImage(Place(tile, "Icon", {0.5f, 0.5f}, {90, 90}), Art("Star"), Gold);
        // Hung on the tile's top right corner and pushed 16 outwards both ways, so 44 of its 60
        // still overlap the tile.
        RectTransform& badge = Place(tile, "Badge", {1, 1}, {60, 60}, {16, 16});
        AddImage(badge, Art("Badge"));
        AddLabel(badge, "3", 34, FontFace::Bold, Alignment::MiddleCenter, Color::White());
        // The width of 0 is only a start: the text's preferred width plus 22 of padding on each
        // side becomes the pill's width through the fitter below. The height of 44 stays as given.
        RectTransform& pill = Place(tile, "New", {0.5f, 0}, {0, 44}, {0, -12});
        AddImage(pill, Art("Bar"), Color::FromBytes(235, 60, 70));
        auto& padding = pill.GetSceneObject()->AddComponent<HorizontalLayout>();
        padding.SetPadding({22, 22, 0, 0});
        padding.SetChildAlignment(Alignment::MiddleCenter);
        padding.SetControlChildSize(true, true);
        // Not expanding sideways keeps the text at its preferred width, while expanding vertically
        // lets it fill the pill's height.
        padding.SetExpandChildren(false, true);
        auto& fit = pill.GetSceneObject()->AddComponent<ContentSizeFitter>();
        fit.SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
        // A preferred height here would replace the fixed 44 with the height of the text.
        fit.SetVerticalFit(ContentSizeFitter::Fit::Unconstrained);
        AddLabel(CreateElement(pill, "Text"), "NEW!", 28, FontFace::Bold, Alignment::MiddleCenter,
                 Color::White());

        // Stacked from the bottom: the narrow box below covers 8 to 58, so this one starts at 66.
        RectTransform& note = Place(body, "Note", {0.5f, 0}, {480, 140}, {0, 66});
        AddImage(note, Art("Tile"), Color(1, 1, 1, 0.6f));
        Label& words = AddLabel(note,
                                "Wrapped text breaks between words at the width of its box, and keeps its "
                                "alignment on every line.",
                                28, FontFace::Regular, Alignment::MiddleCenter, Ink);
        words.SetWrap(true);
        RectTransform& narrow = Place(body, "Shrunk", {0.5f, 0}, {300, 50}, {0, 8});
        AddImage(narrow, Art("Tile"), Color(1, 1, 1, 0.6f));
        // Starts at size 40 and may shrink down to 12 to fit the 300 wide box on its single line.
        AddLabel(narrow, "A name much too long to fit", 40, FontFace::Bold, Alignment::MiddleCenter, Ink)
            .SetShrinkToFit(true, 12);
    }

    void Lists(RectTransform& body) {
        RectTransform& view = Place(body, "List", {0.5f, 1}, {480, 420});
        AddImage(view, Art("Tile"), Color(0, 0, 0, 0.12f));
        // Clips the rows to the view, as the content is far taller than the 420 shown.
        view.GetSceneObject()->AddComponent<Mask>();
        scroll = &view.GetSceneObject()->AddComponent<ScrollView>();
        // Starts with no height; the fitter takes it from the rows. Sixteen rows of 86, fifteen
        // gaps of 8 and 20 of padding make 1516, which leaves 1096 to scroll.
        RectTransform& content = Place(view, "Content", {0.5f, 1}, {480, 0});
        auto& rows = content.GetSceneObject()->AddComponent<VerticalLayout>();
        rows.SetSpacing(8);
        rows.SetPadding({10, 10, 10, 10});
        // Rows get their width from the layout, 480 less 10 of padding on each side, but keep
        // their own height of 86.
        rows.SetControlChildSize(true, false);
        rows.SetExpandChildren(true, false);
        content.GetSceneObject()->AddComponent<ContentSizeFitter>();
        scroll->SetContent(&content);
        const char* names[] = {"Daily gift",      "Slay 50 enemies", "Summon 3 times", "Upgrade a talent",
                               "Clear chapter 2", "Watch an advert", "Equip a cape",   "Reach power 1K"};
        // Sixteen rows over eight names and eight colours, so each appears twice.
        for (int i = 0; i < 16; ++i) {
            RectTransform& row = Place(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {460, 86});
            AddImage(row, Art("Tile"), Color(1, 1, 1, 0.92f));
            AddImage(Place(row, "Frame", {0, 0.5f}, {68, 68}, {10, 0}), Art("Tile"), Rarities[i % 8]);
            AddImage(Place(row, "Icon", {0, 0.5f}, {48, 48}, {20, 0}), Art(i % 2 ? "Star" : "Check"));
            AddLabel(Place(row, "Name", {0, 0.5f}, {230, 60}, {92, 0}), names[i % 8], 28, FontFace::Bold,
                     Alignment::MiddleLeft, Ink)
                .SetShrinkToFit(true, 16);
            // i % 3 is zero for rows 0, 3, 6, 9, 12 and 15, which say CLAIM; the others say GO.
            RectTransform& claim =
                MakeButton(row, "Claim", i % 3 ? "GO" : "CLAIM", Color::FromBytes(90, 200, 110), {120, 64});
            // A row has no layout of its own, so the button must be positioned here, 10 in from
            // the right edge.
            claim.Place({1, 0.5f}, {120, 64}, {-10, 0});
            // Brings the text down from MakeButton's 40 to suit a button only 64 high.
            claim.GetSceneObject()->GetComponent<Label>()->SetFontSize(28);
        }

        RectTransform& grid = Place(body, "Grid", {0.5f, 0}, {480, 200}, {0, 130});
        auto& cells = grid.GetSceneObject()->AddComponent<GridLayout>();
        // The cells fill the grid exactly: 4 x 108 + 3 x 16 = 480 across and 2 x 92 + 16 = 200
        // down. Changing the cell size, spacing or column count means resizing the grid too.
        cells.SetCellSize({108, 92});
        cells.SetCellSpacing({16, 16});
        cells.SetConstraint(GridLayout::Constraint::FixedColumnCount, 4);
        cells.SetChildAlignment(Alignment::MiddleCenter);
        for (int i = 0; i < 8; ++i) {
            RectTransform& cell = CreateElement(grid, "Item" + std::to_string(i));
            AddImage(cell, Art("Tile"), Rarities[i]);
            AddImage(Place(cell, "Glow", {0.5f, 0.5f}, {80, 80}), Art("Glow"), Color(1, 1, 1, 0.6f));
            AddLabel(Place(cell, "Level", {0.5f, 0}, {100, 34}, {0, 2}), "Lv " + std::to_string(i + 1), 24,
                     FontFace::Bold, Alignment::MiddleCenter, Color::White())
                .SetOutline(2, Ink);
        }

        // A faded card and one popping in (scaled and turned a little, as in its first frames).
        RectTransform& faded = Place(body, "Faded", {0, 0}, {220, 100}, {10, 10});
        // One alpha on the element fades the panel and its text together, without touching either
        // colour.
        faded.GetSceneObject()->AddComponent<OpacityGroup>().SetAlpha(0.45f);
        AddImage(faded, Art("PanelDark"));
        AddLabel(faded, "Faded 45%", 28, FontFace::Bold, Alignment::MiddleCenter, Cream);
        RectTransform& pop = Place(body, "PopIn", {1, 0}, {220, 100}, {-10, 10});
        // Scale and rotation go on the transform, so the rectangle stays 220 x 100 while it is
        // drawn about 238 x 108 and tilted.
        pop.GetTransform().SetLocalScale({1.08f, 1.08f, 1});
        pop.GetTransform().SetLocalRotation(-4);
        AddImage(pop, Art("PanelDark"), Color::FromBytes(255, 200, 120));
        AddLabel(pop, "Pop-in", 32, FontFace::Display, Alignment::MiddleCenter, Cream);
    }

    Canvas* canvas = nullptr;
    // Both this and scroll are null until the constructor has run Controls and Lists. They point
    // at elements of the canvas tree and own nothing.
    RectTransform* play = nullptr;
    ScrollView* scroll = nullptr;
};

}  // namespace

// Writes a .png and a .json for each size into the folder, creating it and its parents if needed;
// an existing folder is fine. Returns false if either size failed, and both are tried regardless.
bool WriteUiGallery(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // Never used by name, but it must come before the gallery, which relies on the engine's
    // systems from its constructor on. Locals are destroyed in reverse order, so the gallery also
    // goes first.
    Engine engine;
    Gallery gallery;
    // The two sizes fall on either side of the canvas's width and height rule, and the second
    // reuses the tree already laid out for the first.
    gallery.Render(1280, 720, folder + "/ui_1280x720");
    gallery.Render(2340, 1080, folder + "/ui_2340x1080");
    return gallery.ok;
}
