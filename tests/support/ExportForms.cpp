/*
 * Looks up rows of the export form table by exact name, singly or as a list, and throws on a name
 * the table lacks.
 */
#include "ExportForms.h"

#include <stdexcept>

namespace orbtest {

const ExportForm& FormNamed(const std::string& name) {
  for (const ExportForm& form : kExportForms)
    if (form.name == name) return form;
  throw std::invalid_argument("no export form named " + name);
}

std::vector<ExportForm> FormsNamed(const std::vector<std::string>& names) {
  std::vector<ExportForm> forms;
  for (const std::string& name : names) forms.push_back(FormNamed(name));
  return forms;
}

}  // namespace orbtest
