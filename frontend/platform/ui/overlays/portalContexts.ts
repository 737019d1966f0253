// Popups portal to the end of the body, which lies below a modal dialog's top layer. A dialog
// provides its own element here so the menus and selects opened inside it render into it.
import { createContext, useContext } from 'react';

/** The container of every dropdown menu (and submenu) and popover below it; null means the body. */
export const DropdownPortalContext = /* @__PURE__ */ createContext<HTMLElement | null>(null);

/** The container of every select popup below it, unless the select names its own; null means the body. */
export const SelectPortalContext = /* @__PURE__ */ createContext<HTMLElement | null>(null);

export function useDropdownPortalContainer(): HTMLElement | null {
  return useContext(DropdownPortalContext);
}

export function useSelectPortalContainer(): HTMLElement | null {
  return useContext(SelectPortalContext);
}
