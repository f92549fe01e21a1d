// A lexical reading of a command line: enough to screen commands, not a shell parser.

const SEPARATORS = new Set([";", "&", "|", "\n", "(", ")", "`", "\r"]);
const DOUBLE_QUOTE_ESCAPES = new Set(["$", "`", '"', "\\"]);
const WHITE_SPACE = /\s/;
// Letters then white space or the end: "\rm -rf" is read as "rm -rf".
const ESCAPED_NAME = /[A-Za-z]+(?:\s|$)/y;

const WRAPPER_WORDS = new Set([
  "sudo",
  "doas",
  "command",
  "builtin",
  "exec",
  "nohup",
  "time",
  "env",
  "xargs",
  "nice",
  "ionice",
  "caffeinate",
  "{",
  "}",
  "!",
  "then",
  "else",
  "do",
]);
const ASSIGNMENT = /^[A-Za-z_][A-Za-z0-9_]*=/;

/** Splits a command line into simple commands (lists of words), in textual order. */
export function splitShellCommands(text: string): string[][] {
  const commands: string[][] = [];
  let words: string[] = [];
  let word = "";
  let started = false;
  let quote: string | null = null;

  const endWord = (): void => {
    if (started) words.push(word);
    word = "";
    started = false;
  };
  const endCommand = (): void => {
    endWord();
    if (words.length > 0) commands.push(words);
    words = [];
  };

  for (let i = 0; i < text.length; i++) {
    const ch = text.charAt(i);
    if (quote !== null) {
      if (ch === quote) {
        quote = null;
      } else if (quote === '"' && ch === "\\" && DOUBLE_QUOTE_ESCAPES.has(text.charAt(i + 1))) {
        word += text.charAt(i + 1);
        i++;
      } else {
        word += ch;
      }
      continue;
    }
    if (ch === "'" || ch === '"') {
      quote = ch;
      started = true;
    } else if (ch === "\\" && !started && words.length === 0 && startsEscapedName(text, i + 1)) {
      // dropped
    } else if (ch === "$" && text.charAt(i + 1) === "(") {
      endCommand();
      i++;
    } else if (SEPARATORS.has(ch)) {
      endCommand();
    } else if (WHITE_SPACE.test(ch)) {
      endWord();
    } else {
      word += ch;
      started = true;
    }
  }
  endCommand();
  return commands;
}

function startsEscapedName(text: string, at: number): boolean {
  ESCAPED_NAME.lastIndex = at;
  return ESCAPED_NAME.test(text);
}

/** The part after the last "/" or "\", in lower case, without a final ".exe". */
export function commandBaseName(word: string): string {
  const cut = Math.max(word.lastIndexOf("/"), word.lastIndexOf("\\"));
  const base = word.slice(cut + 1).toLowerCase();
  return base.endsWith(".exe") ? base.slice(0, -4) : base;
}

/** Drops wrapper words (with the options that follow each) and variable assignments in front of a command. */
export function stripCommandPrefixes(words: readonly string[]): string[] {
  let i = 0;
  while (i < words.length) {
    const word = words[i] as string;
    if (WRAPPER_WORDS.has(commandBaseName(word))) {
      i++;
      while (i < words.length && (words[i] as string).startsWith("-")) i++;
    } else if (ASSIGNMENT.test(word)) {
      i++;
    } else {
      break;
    }
  }
  return words.slice(i);
}
