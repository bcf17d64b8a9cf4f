// The motor position controller class as its plug-in's main and the document generator see it: the
// table it registers and what the documents say of the class as a whole.
#pragma once

#include "devobj.h"
#include "devobj_docs.h"

const devobj_channel_type& motor_channel_type();
const devobj_class_doc& motor_class_doc();
