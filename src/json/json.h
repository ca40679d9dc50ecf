#pragma once
// The JSON component: the value, the reader, the record writer and the plain rendering.
#include "json/reader.h"
#include "json/repr.h"
#include "json/value.h"
#include "json/writer.h"
