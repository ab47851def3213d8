/*
 * Takes the properties dialog through open, fill and check for one drive, ending in OK, or in
 * Cancel when a rule fails.
 */
#include "diskformats/imd_format_confirm.h"

namespace navo {

std::string ConfirmImdFormat(DrivePropsModel& props, int drive) {
    props.DriveIndex = static_cast<int16_t>(drive);
    props.Load();
    props.ProcessIMDfile(drive);
    std::string failed;
    if (!props.CollectInputErrors(failed)) {
        props.ClickCancel();
        return failed;
    }
    props.ClickOK();
    return {};
}

}  // namespace navo
