#include "animations/FrameTable.h"

namespace animations {

FrameTable::FrameTable(int w, int h, int sheetW, int sheetH, const std::vector<platform::Point>& corners,
                       const std::vector<std::string>& names, int factor) {
    sheet.sheetContentWidth = sheetW * factor;
    sheet.sheetContentHeight = sheetH * factor;
    for (const auto& c : corners)
        sheet.frames.push_back(
            {static_cast<int>(c.x) * factor, static_cast<int>(c.y) * factor, w * factor, h * factor});
    for (std::size_t i = 0; i < names.size(); ++i) frameIndex[names[i]] = static_cast<int>(i) + 1;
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
