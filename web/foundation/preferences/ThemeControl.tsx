import { Laptop, Moon, Sun, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { applyTheme, readTheme, themeOptions, type Theme } from "./theme";

const icons: Record<Theme, LucideIcon> = { system: Laptop, light: Sun, dark: Moon };

/** The application theme's three-way choice. */
export function ThemeControl() {
  const [choice, setChoice] = useState<Theme>(readTheme);

  const choose = (theme: Theme) => {
    setChoice(theme);
    void applyTheme(theme);
  };

  return (
    <div className="vn-theme-control" role="radiogroup" aria-label="Aparência da aplicação">
      {themeOptions.map((option) => {
        const Icon = icons[option.value];
        const active = option.value === choice;
        return (
          <button
            key={option.value}
            type="button"
            role="radio"
            aria-checked={active}
            aria-label={option.label}
            title={option.label}
            className={active ? "is-active" : undefined}
            onClick={() => choose(option.value)}
          >
            <Icon size={16} />
            <span>{option.label}</span>
          </button>
        );
      })}
    </div>
  );
}
