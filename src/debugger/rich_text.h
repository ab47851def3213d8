// The text of one of the debugger's text boxes as the windows address it: characters in
// the screen code page (Windows-1252), a colour for each, a caret with a selection, and a
// line break written CR LF, so that it counts as two characters in every position. The Qt
// views mirror it; the models read and edit only this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace navo {

// Colours as 00BBGGRR, as the text-box checks give them.
constexpr uint32_t Rgb(int red, int green, int blue) {
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
           static_cast<uint32_t>(blue & 0xFF) << 16;
}
inline constexpr uint32_t kBlack = Rgb(0, 0, 0);
inline constexpr uint32_t kBlue = Rgb(0, 0, 255);
inline constexpr uint32_t kRed = Rgb(255, 0, 0);
inline constexpr uint32_t kGreen = Rgb(0, 128, 0);
inline constexpr uint32_t kBrown = Rgb(128, 80, 0);
inline constexpr uint32_t kPurple = Rgb(128, 0, 128);
inline constexpr uint32_t kTeal = Rgb(0, 128, 128);
inline constexpr uint32_t kMagenta = Rgb(255, 0, 255);

class RichText {
public:
    // Sees every edit: at `position`, `removed` gave way to `inserted` in `colour`.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void TextEdited(int position, std::string_view removed, std::string_view inserted,
                                uint32_t colour) = 0;
    };

    const std::string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    uint32_t ColourAt(int position) const { return colours_[static_cast<std::size_t>(position)]; }
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    std::string SelText() const { return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)); }

    // The colour that new text takes.
    uint32_t SelColour = kBlack;

    // Selection (clamped to the text); the caret is at its start plus its length.
    void Select(int start, int length);
    void SetCaret(int position) { Select(position, 0); }
    void CaretToEnd() { Select(Length(), 0); }
    // Replaces the selection by the text in SelColour; the caret then stands behind it.
    void ReplaceSelection(std::string_view text);
    // Inserts at the caret, as typing does.
    void Insert(std::string_view text) { ReplaceSelection(text); }
    // Removes the selection or, at a caret, the character after it (a CR LF line break as
    // one), as the Delete key does; the caret stays where it was.
    void DeleteNext();
    void Clear();
    // Recolours a range without changing the text.
    void SetColour(int start, int length, uint32_t colour);

    // The Qt view while one shows the text; none for a text whose window is not loaded.
    Observer* View = nullptr;
    // Runs after every change of the caret or selection, made by the program or the user.
    std::function<void()> SelectionChanged;
    // Runs at every edit of the text, before the view is told: at `position`, `removed`
    // characters gave way to `inserted` ones (whoever keeps places in the text moves them).
    std::function<void(int position, int removed, int inserted)> Edited;

private:
    void Notify() {
        if (SelectionChanged) SelectionChanged();
    }

    std::string text_;
    std::vector<uint32_t> colours_;
    int selStart_ = 0;
    int selLength_ = 0;
};

// The position in a text whose line breaks count one character each (CR LF, a lone CR or
// a lone LF): the position less the CR LF pairs that end before it.
int SingleBreakPosition(std::string_view text, int position);
// The inverse: the position in the CR LF text of a single-break position.
int CrLfPosition(std::string_view text, int singleBreakPosition);

}  // namespace navo
