import type { ButtonHTMLAttributes, Ref } from "react";

export type MenuItemProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, "type" | "role"> & {
  /** A choice among several ("menuitemradio") or a switch ("menuitemcheckbox"); a plain entry by default. */
  role?: "menuitem" | "menuitemradio" | "menuitemcheckbox";
  ref?: Ref<HTMLButtonElement>;
};

/** One entry of a menu: a button the menu's arrows reach. */
export function MenuItem({ role = "menuitem", children, ...button }: MenuItemProps) {
  return (
    <button type="button" role={role} {...button}>
      {children}
    </button>
  );
}
