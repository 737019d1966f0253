// A sidebar row's options button and its menu, and the texts every row of a list reads once. Kept
// apart from the rows, which load on demand, since the pin sources that come with the page end
// their rows with a menu.
import { MoreHorizontal } from 'lucide-react';
import { createContext, use, useState, type ReactNode } from 'react';
import { fixedTexts } from '../../platform/i18n';
import { DropdownMenu, DropdownMenuTrigger, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';

export const OPTIONS_BUTTON_CLASSES = mergeClassNames(
  'mr-1 inline-flex size-6 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
  'opacity-100 pointer-fine:opacity-0 pointer-fine:group-hover/row:opacity-100 pointer-fine:group-focus-within/row:opacity-100 pointer-fine:data-[state=open]:opacity-100',
  FOCUS_RING_CLASSES,
);

/** The texts every row shows, read once for a whole list rather than by each row as it renders. */
export interface RowTexts {
  dragToReorder: string;
  noProject: string;
  optionsFor: (name: string) => string;
}

export function rowTextsOf(t: (key: 'actions.dragToReorder' | 'noProject' | 'actions.optionsFor', options?: { name: string }) => string): RowTexts {
  return { dragToReorder: t('actions.dragToReorder'), noProject: t('noProject'), optionsFor: (name) => t('actions.optionsFor', { name }) };
}

export const RowTextsContext = createContext<RowTexts | null>(null);

/** The rows' texts from the list around them; a row shown on its own reads them in the current language. */
export function useRowTexts(): RowTexts {
  return use(RowTextsContext) ?? rowTextsOf(fixedTexts('sidebar'));
}

export function OptionsButton({ name, testId }: { name: string; testId: string }) {
  const label = useRowTexts().optionsFor(name);
  return (
    <DropdownMenuTrigger aria-label={label} title={label} data-pinned-action="" data-testid={testId} className={OPTIONS_BUTTON_CLASSES}>
      <MoreHorizontal aria-hidden="true" className="size-4" />
    </DropdownMenuTrigger>
  );
}

/**
 * The menu of a row: a plain trigger until the member points at, focuses or presses it (the sidebar
 * shows hundreds of rows, and the menu primitive would cost each one its render), then the items
 * loaded on demand as it opens.
 */
export function RowMenu({ name, testId, children }: { name: string; testId: string; children: ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <DropdownMenu modal={false} deferred open={open} onOpenChange={setOpen}>
      <OptionsButton name={name} testId={testId} />
      {open ? children : null}
    </DropdownMenu>
  );
}
