// The dropdown menu. No menu is open on a first paint, so the menu primitive (its focus, collection
// and positioning machinery) loads on demand: the first menu rendered starts the load, and until it
// is in, the trigger is a plain stand-in with the trigger's roles, and a press on it opens the menu
// as soon as the code arrives. On the signed-in start the load ends while the page still waits
// hidden behind the loading screen, so the member only ever meets the real menu.
import {
  createContext,
  use,
  useState,
  useSyncExternalStore,
  type ComponentPropsWithRef,
  type ComponentType,
  type KeyboardEvent,
  type PointerEvent,
} from 'react';
import { onDemandModule } from '../../routing/onDemandModule';
import { Slot } from '../Slot';
import type * as Parts from './dropdownMenuParts';

type PartsModule = typeof Parts;

const menuParts = onDemandModule(() => import('./dropdownMenuParts'));
let loadedParts: PartsModule | null = null;
let loadingParts: Promise<PartsModule> | null = null;
const partsListeners = new Set<() => void>();

/** Loads the parts once; a failed load may be tried again. */
function loadParts(): Promise<PartsModule> {
  loadingParts ??= menuParts.load().then(
    (parts) => {
      loadedParts = parts;
      for (const listener of partsListeners) listener();
      return parts;
    },
    (error: unknown) => {
      loadingParts = null;
      throw error;
    },
  );
  return loadingParts;
}

function subscribeParts(listener: () => void): () => void {
  partsListeners.add(listener);
  return () => partsListeners.delete(listener);
}

/** The menu's parts once their code is in, else null; a component using it renders again then. */
function useMenuParts(): PartsModule | null {
  return useSyncExternalStore(subscribeParts, () => loadedParts, () => loadedParts);
}

/** Opens the menu whose code is still loading, once it is in. */
const RequestOpenContext = createContext<(() => void) | null>(null);

export function DropdownMenu(props: ComponentPropsWithRef<PartsModule['DropdownMenuRoot']>) {
  const parts = useMenuParts();
  const [openRequested, setOpenRequested] = useState(false);
  // Started while rendering, not in an effect: a page rendered hidden behind the loading screen runs
  // no effects, and the code should be in when it shows. A failed load is tried again by the next
  // press on the trigger.
  if (parts === null) void loadParts().catch(() => undefined);
  if (parts !== null) {
    return <parts.DropdownMenuRoot {...props} defaultOpen={props.defaultOpen === true || openRequested} />;
  }
  // The menu is open from the press on; it shows once the real menu mounts with its code.
  const requestOpen = () => {
    setOpenRequested(true);
    props.onOpenChange?.(true);
    void loadParts().catch(() => undefined);
  };
  return <RequestOpenContext value={requestOpen}>{props.children}</RequestOpenContext>;
}

// The keys with which the primitive's trigger opens its menu.
const OPENING_KEYS = new Set(['Enter', ' ', 'ArrowDown']);

export function DropdownMenuTrigger({ asChild, ...props }: ComponentPropsWithRef<PartsModule['DropdownMenuTrigger']>) {
  const parts = useMenuParts();
  const requestOpen = use(RequestOpenContext);
  if (parts !== null) return <parts.DropdownMenuTrigger asChild={asChild} {...props} />;
  const { onPointerDown, onKeyDown, disabled, ...rest } = props;
  const Trigger = asChild ? Slot : 'button';
  return (
    <Trigger
      type={asChild ? undefined : 'button'}
      aria-haspopup="menu"
      aria-expanded={false}
      data-state="closed"
      data-disabled={disabled ? '' : undefined}
      disabled={disabled}
      {...rest}
      onPointerDown={(event: PointerEvent<HTMLButtonElement>) => {
        onPointerDown?.(event);
        // As the primitive's trigger: the main button without Control opens the menu.
        if (!disabled && !event.defaultPrevented && event.button === 0 && !event.ctrlKey) {
          event.preventDefault();
          requestOpen?.();
        }
      }}
      onKeyDown={(event: KeyboardEvent<HTMLButtonElement>) => {
        onKeyDown?.(event);
        if (!disabled && !event.defaultPrevented && OPENING_KEYS.has(event.key)) {
          event.preventDefault();
          requestOpen?.();
        }
      }}
    />
  );
}

/** A part shown only inside an open menu, whose code is in by then; nothing before. */
function openMenuPart<Name extends keyof PartsModule>(name: Name) {
  type Props = PartsModule[Name] extends ComponentType<infer P> ? P & object : never;
  function OpenMenuPart(props: Props) {
    const parts = useMenuParts();
    if (parts === null) return null;
    const Part = parts[name] as ComponentType<Props>;
    return <Part {...props} />;
  }
  return OpenMenuPart;
}

export const DropdownMenuContent = openMenuPart('DropdownMenuContent');
export const DropdownMenuSubContent = openMenuPart('DropdownMenuSubContent');
export const DropdownMenuItem = openMenuPart('DropdownMenuItem');
export const DropdownMenuCheckboxItem = openMenuPart('DropdownMenuCheckboxItem');
export const DropdownMenuSubTrigger = openMenuPart('DropdownMenuSubTrigger');
export const DropdownMenuLabel = openMenuPart('DropdownMenuLabel');
export const DropdownMenuSeparator = openMenuPart('DropdownMenuSeparator');
export const DropdownMenuRadioGroup = openMenuPart('DropdownMenuRadioGroup');
export const DropdownMenuRadioItem = openMenuPart('DropdownMenuRadioItem');
export const DropdownMenuSub = openMenuPart('DropdownMenuSub');
