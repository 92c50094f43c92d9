# Writes OUT/sw.js from TEMPLATE with the build's version: a hash of the files it keeps.
set(parts "")
foreach(name quillbox-trek.js quillbox-trek-data.js quillbox-trek.wasm quillbox-trek.data index.html page.js manifest.webmanifest)
  file(SHA256 ${OUT}/${name} hash)
  string(APPEND parts "${hash}")
endforeach()
string(SHA256 version "${parts}")
string(SUBSTRING "${version}" 0 16 QB_WEB_VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
