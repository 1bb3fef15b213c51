// The page script's start in the document: the file manager inside the
// desktop shell; in a plain browser the landing card stays and nothing is
// touched.
"use strict";

require("./page.js").boot(window);
