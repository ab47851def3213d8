#include "core/util/ui/qt_program.h"

#include "core/host/runtime_folder.h"
#include "core/util/ui/one_line_fields.h"

namespace navo::qt_program {

BeforeApplication::BeforeApplication(std::string_view program) { ProvideRuntimeFolder(program); }

void AfterApplication() { KeepFieldsToOneLine(); }

}  // namespace navo::qt_program
