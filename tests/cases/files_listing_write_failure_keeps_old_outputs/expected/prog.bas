old loader file
