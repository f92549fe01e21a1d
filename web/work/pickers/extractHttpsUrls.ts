const httpsPattern = /https:\/\/[^\s<>"']+/gi;
// A comma right before another address separates two addresses typed without a blank.
const joinedAddress = /,(?=https:\/\/)/i;
const trailingPunctuation = /[.,;!?)\]]+$/;
const schemeLength = "https://".length;

/** The https addresses a request names, without the punctuation that ends a sentence, each once, in order. */
export function extractHttpsUrls(text: string): string[] {
  const found: string[] = [];
  for (const match of text.matchAll(httpsPattern)) {
    for (const part of match[0].split(joinedAddress)) {
      const url = part.replace(trailingPunctuation, "");
      if (url.length > schemeLength && !found.includes(url)) found.push(url);
    }
  }
  return found;
}
