// The parts of an overlay whose code loads on demand (a menu or a popover: none is open on a first
// paint). The first render of the overlay's root starts the load, during the render itself: a page
// rendered hidden behind the loading screen runs no effects, and the code should be in when it
// shows. Until it is in, the root renders its children alone and its trigger is the overlay's own
// stand-in, which asks the root to open (`useRequestOpen`): the overlay is open from that press
// on and shows once its code is in.
//
// The parts inside an overlay take the code from their root, not from the load: a hidden page does
// not follow the load (it subscribes to nothing), so a part rendered after the code came could
// otherwise draw the real part under a root that still stands in, which the primitive refuses.
//
// The real trigger is a new element in the stand-in's place. When the stand-in held the focus as
// the code came, the real trigger takes it, so that the next key reaches the menu and not the page.
// A key that opened the overlay from the stand-in came before the primitive was there to see it;
// the root keeps that it was a key (`useTakeOpenedByKey`), so a menu opened that way still hands
// the focus to its first item.
//
// A deferred root (a menu on each of many rows) keeps its stand-in after the code is in, until the
// trigger is pointed at, focused or pressed: the primitive's root and trigger cost each row's render.
import {
  createContext,
  use,
  useState,
  useSyncExternalStore,
  type ComponentPropsWithRef,
  type ComponentType,
  type ReactNode,
  type RefCallback,
} from 'react';
import { Slot, composeRefs } from '../Slot';

/** A mark noted as something happens, and taken once: true once after it was noted true. */
interface TakenOnce {
  note: (value: boolean) => void;
  take: () => boolean;
}

function createTakenOnce(): TakenOnce {
  let noted = false;
  return {
    note: (value) => (noted = value),
    take: () => {
      const taken = noted;
      noted = false;
      return taken;
    },
  };
}

// Whether the root's stand-in trigger had the focus when it went (noted as it goes, false as it comes).
type TriggerFocus = TakenOnce;
const createTriggerFocus = createTakenOnce;
const TriggerFocusContext = createContext<TriggerFocus>(createTriggerFocus());

// Whether a key on the stand-in opened the overlay, kept until the overlay first takes the focus or closes.
type KeyOpening = TakenOnce;
const createKeyOpening = createTakenOnce;
// The nearest overlay root's: each root provides its own, and a part reads its own root's.
const KeyOpeningContext = createContext<KeyOpening>(createKeyOpening());

/** Inside an overlay: true once when its stand-in trigger opened it from a key (and it did not close since). */
export function useTakeOpenedByKey(): () => boolean {
  return use(KeyOpeningContext).take;
}

/** The real trigger's reference: takes the focus the stand-in held when it went. */
export function useCarriedTriggerFocus(): RefCallback<HTMLElement> {
  const focus = use(TriggerFocusContext);
  return (element) => {
    if (element !== null && focus.take()) element.focus();
  };
}

export interface OnDemandParts<Parts extends object> {
  /** Loads the parts once; a failed load may be tried again. */
  load: () => Promise<Parts>;
  /** Inside the overlay's root: the parts once the root renders with them, else null. */
  useParts: () => Parts | null;
  /** A part shown only inside the open overlay, whose code is in by then; nothing before. */
  openPart: <Name extends keyof Parts>(name: Name) => ComponentType<PartProps<Parts[Name]>>;
  /** The overlay's root: the part named once the code is in, its children alone before. */
  root: <Name extends keyof Parts>(name: Name) => ComponentType<PartProps<Parts[Name]> & RootProps>;
  /** For the stand-in trigger: opens the overlay of the root around it, from a key or not. */
  useRequestOpen: () => (byKey?: boolean) => void;
  /** For the stand-in trigger: the pointer or the focus came to it, so a deferred root renders the real parts. */
  useApproach: () => () => void;
}

type PartProps<Part> = Part extends ComponentType<infer Props> ? Props & object : never;

interface RootProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  children?: ReactNode;
  /** Stands in, even with the code in, until the trigger is pointed at, focused or pressed. */
  deferred?: boolean;
}

export function onDemandParts<Parts extends object>(importParts: () => Promise<Parts>): OnDemandParts<Parts> {
  let loaded: Parts | null = null;
  let loading: Promise<Parts> | null = null;
  const listeners = new Set<() => void>();
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  const read = () => loaded;
  const load = () => {
    loading ??= importParts().then(
      (module) => {
        loaded = module;
        for (const listener of listeners) listener();
        return module;
      },
      (error: unknown) => {
        loading = null;
        throw error;
      },
    );
    return loading;
  };
  const useLoadedParts = () => useSyncExternalStore(subscribe, read, read);
  // The parts the nearest root renders with.
  const RootPartsContext = createContext<Parts | null>(null);
  const useParts = () => use(RootPartsContext);
  function openPart<Name extends keyof Parts>(name: Name) {
    function OpenPart(props: PartProps<Parts[Name]>) {
      const current = useParts();
      if (current === null) return null;
      const Part = current[name] as ComponentType<PartProps<Parts[Name]>>;
      return <Part {...props} />;
    }
    return OpenPart;
  }
  const RequestOpenContext = createContext<(byKey?: boolean) => void>(() => undefined);
  const ApproachContext = createContext<() => void>(() => undefined);
  function root<Name extends keyof Parts>(name: Name) {
    function OnDemandRoot(allProps: PartProps<Parts[Name]> & RootProps) {
      const { deferred = false, ...rest } = allProps;
      const props = rest as PartProps<Parts[Name]> & RootProps;
      const current = useLoadedParts();
      const [openRequested, setOpenRequested] = useState(false);
      const [approached, setApproached] = useState(!deferred);
      const [triggerFocus] = useState(createTriggerFocus);
      const [keyOpening] = useState(createKeyOpening);
      if (current !== null && (approached || openRequested || props.open === true || props.defaultOpen === true)) {
        const Root = current[name] as ComponentType<PartProps<Parts[Name]> & RootProps>;
        const onOpenChange = (open: boolean) => {
          if (!open) keyOpening.note(false);
          props.onOpenChange?.(open);
        };
        return (
          <RootPartsContext value={current}>
            <TriggerFocusContext value={triggerFocus}>
              <KeyOpeningContext value={keyOpening}>
                <Root {...props} defaultOpen={props.defaultOpen === true || openRequested} onOpenChange={onOpenChange} />
              </KeyOpeningContext>
            </TriggerFocusContext>
          </RootPartsContext>
        );
      }
      // A failed load is tried again by the next press on the trigger.
      if (current === null) void load().catch(() => undefined);
      const requestOpen = (byKey = false) => {
        keyOpening.note(byKey);
        setOpenRequested(true);
        props.onOpenChange?.(true);
        void load().catch(() => undefined);
      };
      return (
        <RootPartsContext value={null}>
          <TriggerFocusContext value={triggerFocus}>
            <RequestOpenContext value={requestOpen}>
              <ApproachContext value={() => setApproached(true)}>{props.children}</ApproachContext>
            </RequestOpenContext>
          </TriggerFocusContext>
        </RootPartsContext>
      );
    }
    return OnDemandRoot;
  }
  return {
    load,
    useParts,
    openPart,
    root,
    useRequestOpen: () => use(RequestOpenContext),
    useApproach: () => use(ApproachContext),
  };
}

export interface StandInTriggerProps extends ComponentPropsWithRef<'button'> {
  asChild?: boolean;
  /** The kind of overlay the trigger opens. */
  popup: 'menu' | 'dialog';
}

/**
 * For a stand-in trigger's element: notes whether it holds the focus as it goes, so that the real
 * trigger that takes its place takes the focus too (`useCarriedTriggerFocus`).
 */
export function useStandInFocusNote(): RefCallback<HTMLElement> {
  const focus = use(TriggerFocusContext);
  // Noted as the element goes (a re-render attaches it again and clears the note).
  return (element) => {
    if (element === null) return;
    focus.note(false);
    return () => focus.note(element.ownerDocument.activeElement === element);
  };
}

/** The trigger of a closed overlay whose code is not in yet: the real trigger's roles and state. */
export function StandInTrigger({ asChild, popup, ref, ...props }: StandInTriggerProps) {
  const noteFocus = useStandInFocusNote();
  const Trigger = asChild ? Slot : 'button';
  return (
    <Trigger
      type={asChild ? undefined : 'button'}
      aria-haspopup={popup}
      aria-expanded={false}
      data-state="closed"
      {...props}
      ref={composeRefs<HTMLButtonElement>(ref, noteFocus)}
    />
  );
}
