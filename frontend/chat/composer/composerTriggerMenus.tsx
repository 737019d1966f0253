// The trigger menus of a composer ("@" and "/") register here: after every editor update they are
// told where the cursor stands in the composer text, and while one is open it may claim the keys
// it moves through.
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';

export type TriggerMenuKey = 'Enter' | 'Tab' | 'ArrowUp' | 'ArrowDown' | 'Escape' | 'Backspace';

export interface ComposerTriggerMenu {
  /** The cursor's offset in the composer text (0 without a collapsed selection) and the text. */
  onCursorOffset?: (offset: number, text: string) => void;
  /** Whether the menu claims the key; a claimed key does nothing else. */
  claimKey?: (key: TriggerMenuKey, event: KeyboardEvent | null) => boolean;
}

export interface ComposerTriggerMenus {
  register: (menu: ComposerTriggerMenu) => () => void;
  hasMenus: () => boolean;
  announceCursor: (offset: number, text: string) => void;
  claimKey: (key: TriggerMenuKey, event: KeyboardEvent | null) => boolean;
}

export function createComposerTriggerMenus(): ComposerTriggerMenus {
  const menus = new Set<ComposerTriggerMenu>();
  return {
    register(menu) {
      menus.add(menu);
      return () => menus.delete(menu);
    },
    hasMenus: () => menus.size > 0,
    announceCursor(offset, text) {
      for (const menu of [...menus]) menu.onCursorOffset?.(offset, text);
    },
    claimKey: (key, event) => [...menus].some((menu) => menu.claimKey?.(key, event) ?? false),
  };
}

const TriggerMenusContext = createContext<ComposerTriggerMenus | null>(null);

/** One registry for a composer's input and the menus beside it. */
export function ComposerTriggerMenusProvider({ children }: { children: ReactNode }) {
  const [menus] = useState(createComposerTriggerMenus);
  return <TriggerMenusContext.Provider value={menus}>{children}</TriggerMenusContext.Provider>;
}

export const TriggerMenusScope = TriggerMenusContext.Provider;

export function useComposerTriggerMenus(): ComposerTriggerMenus | null {
  return useContext(TriggerMenusContext);
}

/** Registers a trigger menu with the surrounding composer for as long as it is mounted. */
export function useRegisterComposerTriggerMenu(menu: ComposerTriggerMenu): void {
  const menus = useComposerTriggerMenus();
  useEffect(() => menus?.register(menu), [menus, menu]);
}
