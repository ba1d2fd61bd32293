# Run by CPack on the files it has laid out for the Debian package, before it packs them: the
# manual pages compressed, the copyright and the changelog in the package's documentation folder.
set(raiz ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

# gzip -9n, as Debian compresses: the same bytes at every build (no name, no time stamp).
function(compacta arquivo)
  execute_process(COMMAND ${CPACK_LUMIVARTA_GZIP} -9nf ${arquivo} RESULT_VARIABLE resultado)
  if(resultado)
    message(FATAL_ERROR "gzip ${arquivo} falhou: ${resultado}")
  endif()
endfunction()

file(GLOB paginas ${raiz}/share/man/man[1-9]/*.[1-9])
if(NOT paginas)
  message(FATAL_ERROR "nenhuma página de manual em ${raiz}/share/man")
endif()
foreach(pagina IN LISTS paginas)
  compacta(${pagina})
endforeach()

set(documentos ${raiz}/share/doc/${CPACK_PACKAGE_NAME})
file(COPY ${CPACK_LUMIVARTA_DOCUMENTOS}/copyright ${CPACK_LUMIVARTA_DOCUMENTOS}/changelog
  DESTINATION ${documentos}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
compacta(${documentos}/changelog)
