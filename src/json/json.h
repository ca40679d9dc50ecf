#pragma once
// The JSON component: the value, the reader, the record writer, the plain rendering
// and the strict UTF-8 check.
#include "json/reader.h"
#include "json/repr.h"
#include "json/utf8.h"
#include "json/value.h"
#include "json/writer.h"
