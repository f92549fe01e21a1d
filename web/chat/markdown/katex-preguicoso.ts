// The math typesetter's own chunk, loaded on the first formula. Its stylesheet comes with the main one.
import katex from "katex";

export { katex };
