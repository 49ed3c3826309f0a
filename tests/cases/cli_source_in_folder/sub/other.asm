; not read
