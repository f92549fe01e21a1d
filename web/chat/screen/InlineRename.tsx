import { useRef, useState } from "react";

export type InlineRenameProps = {
  initial: string;
  label: string;
  className: string;
  placeholder?: string;
  /** Called with the field's text when it loses the focus (Enter leaves it too); the caller judges the text. */
  onCommit: (value: string) => void;
  onCancel: () => void;
};

/** A focused text field for renaming in place: Enter commits by leaving the field, Escape cancels. */
export function InlineRename({ initial, label, className, placeholder, onCommit, onCancel }: InlineRenameProps) {
  const [value, setValue] = useState(initial);
  // Set by Escape, so that the blur that follows does not commit.
  const cancelled = useRef(false);
  return (
    <input
      className={className}
      aria-label={label}
      placeholder={placeholder}
      value={value}
      autoFocus
      onChange={(event) => setValue(event.target.value)}
      onFocus={(event) => event.target.select()}
      onKeyDown={(event) => {
        if (event.nativeEvent.isComposing) return;
        if (event.key === "Enter") {
          event.preventDefault();
          event.currentTarget.blur();
        } else if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          cancelled.current = true;
          onCancel();
        }
      }}
      onBlur={() => {
        if (cancelled.current) return;
        cancelled.current = true;
        onCommit(value);
      }}
    />
  );
}
