// The LED array class as its plug-in's main and the document generator see it: the
// table it registers and what the documents say of the class as a whole.
#pragma once

#include "devobj.h"
#include "devobj_docs.h"

const devobj_channel_type& ledarray_channel_type();
const devobj_class_doc& ledarray_class_doc();
