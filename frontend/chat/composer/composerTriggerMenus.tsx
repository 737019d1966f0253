// The trigger menus of a composer ("@" and "/") register here: after every editor update they are
// told where the cursor stands in the composer text, and while one is open it may claim the keys
// it moves through.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';
import { findComposerTrigger, type ComposerTrigger } from './composerTrigger';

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

export type TriggerMenuKeyHandler = (key: TriggerMenuKey, event: KeyboardEvent | null) => boolean;

export interface ComposerTriggerWatch {
  /** The open trigger before the cursor, or null (none, or closed by the user until it goes). */
  trigger: ComposerTrigger | null;
  /** Closes the menu; it stays closed while the same trigger stays before the cursor. */
  close: () => void;
  /** The open menu's key handler, set by the menu while it is mounted. */
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
}

/**
 * Follows the trigger `character` before the composer's cursor. Cheap enough for the start route:
 * the menu that shows the trigger loads only when one first opens.
 */
export function useComposerTriggerWatch(character: string, enabled = true): ComposerTriggerWatch {
  const [trigger, setTrigger] = useState<ComposerTrigger | null>(null);
  const closedAt = useRef<number | null>(null);
  const keysRef = useRef<TriggerMenuKeyHandler | null>(null);
  const menu = useMemo<ComposerTriggerMenu>(
    () => ({
      onCursorOffset(offset, text) {
        const found = enabled ? findComposerTrigger(text, offset, character) : null;
        if (found === null) closedAt.current = null;
        const shown = found !== null && found.start !== closedAt.current ? found : null;
        setTrigger((current) =>
          current !== null && shown !== null && current.start === shown.start && current.end === shown.end && current.query === shown.query ? current : shown,
        );
      },
      claimKey: (key, event) => (keysRef.current ? keysRef.current(key, event) : false),
    }),
    [character, enabled],
  );
  useRegisterComposerTriggerMenu(menu);
  const close = useCallback(() => {
    setTrigger((current) => {
      if (current !== null) closedAt.current = current.start;
      return null;
    });
  }, []);
  return { trigger, close, keysRef };
}
