# Writes the MD5 of INPUT into OUTPUT as the configuration's build digest (empty when INPUT is missing).
set(hash "")
if(EXISTS ${INPUT})
    file(MD5 ${INPUT} hash)
endif()
file(WRITE ${OUTPUT}.new "// Made at build time from the shipped configuration.\n"
    "namespace Vantorel::Data::Config {\nextern const char* const kConfigHashValue = \"${hash}\";\n}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
