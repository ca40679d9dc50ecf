#pragma once
// The JSON component: the value, the reader, the record writer, the plain rendering
// and the strict UTF-8 check.
#include "src/json/reader.h"
#include "src/json/repr.h"
#include "src/json/utf8.h"
#include "src/json/value.h"
#include "src/json/writer.h"
