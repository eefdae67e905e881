-- Nothing but the checksum: the start-up and the memory of an empty program.
print("0")
