#pragma once
// Frame tables of the sprite sheets under "animations/": where every frame of a sheet lies,
// in playing order, in pixels of the normal-resolution sheet image. The same table serves
// the "@2x" variant of the image, which the engine scales by the loaded image's size.
//
// Each table is a data module loaded once per run by its name (key_animation, lock_anim,
// polly_headbang, polly_jumping, polly_tailwag); it keeps no state and nothing writes to it.
// Each also has a twin under the name with "@2x" holding every number doubled.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "animations/SheetLayouts.h"
#include "platform/Platform.h"

namespace animations {

struct Sheet {
    std::vector<platform::Frame> frames;  // frame 1 first; x, y = top-left corner, px
    int sheetContentWidth = 0;            // px of the normal-resolution image
    int sheetContentHeight = 0;
};

class FrameTable : public platform::Module {
  public:
    // The module's own table, not a copy.
    const Sheet& getSheet() const { return sheet; }
    // The 1-based frame number of a frame name; nothing for a name not in the table.
    std::optional<int> getFrameIndex(const std::string& frameName) const;

    Sheet sheet;
    std::map<std::string, int> frameIndex;

  protected:
    // The sheet's layout with every number multiplied by factor (2 for the "@2x" twin).
    FrameTable(const SheetLayout& layout, int factor);
};

// The image sheet of the module moduleName: "animations/" + moduleName + ".png" cut by its
// table. Null (with a console line) for a name that is no frame table.
platform::SheetRef makeSheet(const std::string& moduleName);

}  // namespace animations
