// A pill-shaped bar of tabs or toggles with a card-coloured indicator that slides under the
// selected child. The selected child is found in the DOM, so a selection made by attribute alone
// (without a render of the list) still moves the indicator.
import { cva } from 'class-variance-authority';
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ComponentPropsWithoutRef,
  type ElementType,
  type KeyboardEvent,
  type Ref,
} from 'react';
import { mergeClassNames } from './mergeClassNames';
import {
  applyRovingTabIndex,
  boxWithinList,
  findSelectedItem,
  MEASURED_ITEMS_SELECTOR,
  moveAmongTabs,
  sameBox,
  SELECTION_ATTRIBUTES,
  type IndicatorBox,
} from './tabListDom';
import { usePrefersReducedMotion } from '../appearance/useMediaQuery';

export type TabListDensity = 'default' | 'compact';

const TAB_LIST_VARIANTS = cva('relative isolate inline-flex items-center gap-1 rounded-pill bg-muted p-1', {
  variants: { density: { default: 'h-9', compact: 'h-8' } },
  defaultVariants: { density: 'default' },
});

const INDICATOR_TRANSITION = ['transform', 'width', 'height', 'top'].map((property) => `${property} 0.35s var(--ease-out)`).join(', ');

export type AnimatedTabListProps<T extends ElementType = 'div'> = {
  as?: T;
  density?: TabListDensity;
  ref?: Ref<HTMLElement>;
} & Omit<ComponentPropsWithoutRef<T>, 'as'>;

export function AnimatedTabList<T extends ElementType = 'div'>({
  as,
  density = 'default',
  className,
  children,
  onKeyDown,
  ref,
  ...props
}: AnimatedTabListProps<T>) {
  const Element: ElementType = as ?? 'div';
  const listRef = useRef<HTMLElement | null>(null);
  const [indicator, setIndicator] = useState<IndicatorBox | null>(null);
  const prefersReducedMotion = usePrefersReducedMotion();

  const setListRef = useCallback(
    (node: HTMLElement | null) => {
      listRef.current = node;
      if (typeof ref === 'function') return ref(node);
      if (ref) ref.current = node;
      return undefined;
    },
    [ref],
  );

  /** The child the indicator was last measured under (undefined before the first measure). */
  const measuredItem = useRef<HTMLElement | null | undefined>(undefined);
  const measure = useCallback(() => {
    const list = listRef.current;
    if (!list) return;
    applyRovingTabIndex(list);
    const selected = findSelectedItem(list);
    measuredItem.current = selected;
    const next = selected ? boxWithinList(list, selected) : null;
    setIndicator((previous) => (sameBox(previous, next) ? previous : next));
  }, []);

  // After every render that selected another child. Measuring reads the page's layout, which in a
  // render that also placed a large view beside the list would lay that view out there and then;
  // size changes come through the observers below.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (list && findSelectedItem(list) === measuredItem.current) applyRovingTabIndex(list);
    else measure();
  });

  // After size changes of the list or its items, and changes in its subtree.
  useEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    const observeSizes = () => {
      if (!resizes) return;
      resizes.disconnect();
      resizes.observe(list);
      for (const item of list.querySelectorAll(MEASURED_ITEMS_SELECTOR)) resizes.observe(item);
    };
    observeSizes();
    const changes = new MutationObserver((records) => {
      if (records.some((record) => record.type === 'childList')) observeSizes();
      measure();
    });
    changes.observe(list, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: SELECTION_ATTRIBUTES });
    return () => {
      resizes?.disconnect();
      changes.disconnect();
    };
  }, [measure]);

  const handleKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    (onKeyDown as ((event: KeyboardEvent<HTMLElement>) => void) | undefined)?.(event);
    const list = listRef.current;
    if (list && moveAmongTabs(list, event)) event.preventDefault();
  };

  return (
    <Element
      data-slot="animated-tab-list"
      data-density={density}
      data-has-indicator={indicator ? 'true' : undefined}
      ref={setListRef}
      className={mergeClassNames(TAB_LIST_VARIANTS({ density }), className)}
      onKeyDown={handleKeyDown}
      {...props}
    >
      {indicator && (
        <span
          aria-hidden="true"
          data-slot="tab-indicator"
          className="pointer-events-none absolute left-0 -z-10 rounded-pill bg-card shadow-elev-1"
          style={{
            top: indicator.top,
            width: indicator.width,
            height: indicator.height,
            transform: `translateX(${indicator.left}px)`,
            transition: prefersReducedMotion ? 'none' : INDICATOR_TRANSITION,
          }}
        />
      )}
      {children}
    </Element>
  );
}
