/**
 * The same markup with every character above U+00FF written as a character reference, in one flat string. One such
 * character (KaTeX writes a zero-width space into every formula) makes the engine keep a whole string at two bytes a
 * character; the cached markup of a long thread then takes twice the memory. The parsed DOM is the same. A lone
 * surrogate has no reference and stays as it is.
 */
export function compactMarkup(markup: string): string {
  // A pair of surrogates, or one character above U+00FF (a lone surrogate among them); three times faster than the
  // same scan by code points.
  const escaped = markup.replace(/[\ud800-\udbff][\udc00-\udfff]|[\u0100-\uffff]/g, (char) => {
    const code = char.codePointAt(0) ?? 0;
    return char.length === 1 && code >= 0xd800 && code <= 0xdfff ? char : `&#x${code.toString(16)};`;
  });
  // Slices of a two-byte string stay two-byte; the JSON parser answers a string as narrow as its characters allow,
  // and flat, sharing nothing with the pieces it came from.
  return JSON.parse(JSON.stringify(escaped)) as string;
}
