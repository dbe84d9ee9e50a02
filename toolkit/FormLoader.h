#pragma once
// Builds a form from its description: components in creation order with their
// properties, the form's fields, the event bindings and the tab order; then creates
// the window and runs OnCreate. Each kind makes itself (FormBinding.h), so the loader
// knows no kind by name. A property or a parent the description gets wrong is a
// programming error and throws.
#include "FormDescription.h"

class TForm;

void LoadForm(TForm& Form, const TFormDesc& Desc);
