// `Text`: a UTF-8 string drawn in its rectangle with a FreeType font. The font size is in
// canvas units; glyphs are rasterised at the size they cover on screen so they stay sharp at
// any canvas scale. The layout is kept until the text, its settings or its box change.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public ComponentOf<Text, Graphic> {
public:
    std::string text;
    std::shared_ptr<Font> font;  // empty: DejaVu Sans in the chosen style
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { raycastTarget = false; }

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

    // The font in use: `font`, else the default face for `fontStyle`; null if none loads.
    std::shared_ptr<Font> ResolvedFont() const;
    // Lays the text out as it would be drawn at this scale (pixels per canvas unit).
    const TextLayout& Layout(const UiRect& rect, float pixelsPerUnit);
    // Size of the unwrapped text in canvas units at scale 1.
    glm::vec2 PreferredSize();

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        uint32_t generation = 0;
        bool operator==(const Key& o) const;
    };
    Key m_key;
    TextLayout m_layout;
    bool m_hasLayout = false;
};

}  // namespace engine
