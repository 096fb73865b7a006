"""Picture drawing shared by the product's picture generators and the test bed: RGBA pictures
with cells, frames and text in a 5 x 7 bitmap font (`picture`, `font`), written as PNG (`png`).
Python standard library only."""
