/*
 * Scales a sheet layout into frame rectangles and a name lookup, then cuts a sheet image by the
 * table found under a module name.
 */
#include "animations/FrameTable.h"

namespace animations {

FrameTable::FrameTable(const SheetLayout& layout, int factor) {
    sheet.sheetContentWidth = layout.sheetW * factor;
    sheet.sheetContentHeight = layout.sheetH * factor;
    for (const auto& c : layout.frames)
        sheet.frames.push_back({c.x * factor, c.y * factor, layout.frameW * factor, layout.frameH * factor});
    // Numbers follow the position in the name list, starting at 1: "skeleton-animation90", at
    // index 10 of the key's names, gets 11, and its rectangle is sheet.frames[10]. A repeated name
    // would keep its last number.
    for (std::size_t i = 0; i < layout.names.size(); ++i)
        frameIndex[layout.names[i]] = static_cast<int>(i) + 1;
}

std::optional<int> FrameTable::getFrameIndex(const std::string& frameName) const {
    auto it = frameIndex.find(frameName);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

platform::SheetRef makeSheet(const std::string& moduleName) {
    auto* table = platform::module<FrameTable>(moduleName);
    if (!table) {
        platform::logLine("no frame table named " + moduleName);
        return nullptr;
    }
    const Sheet& s = table->getSheet();
    return platform::display::makeSheet("animations/" + moduleName + ".png", s.frames,
                                            s.sheetContentWidth, s.sheetContentHeight);
}

}  // namespace animations
