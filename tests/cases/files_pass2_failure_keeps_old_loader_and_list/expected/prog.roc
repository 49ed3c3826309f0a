old relocation list
