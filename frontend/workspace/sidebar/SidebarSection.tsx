// The building blocks of the sidebar's collections: a collapsible section, the loading placeholder
// of a list and the faint text of an empty one.
import { ChevronDown } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { FOCUS_RING_CLASSES, mergeClassNames, Skeleton } from '../../platform/ui';

export interface SidebarSectionProps {
  id: string;
  triggerTestId?: string;
  label: string;
  action?: ReactNode;
  children: ReactNode;
}

/** Open when first shown; closed, its content is hidden from assistive technology and inert. */
export function SidebarSection({ id, triggerTestId, label, action, children }: SidebarSectionProps) {
  const [open, setOpen] = useState(true);
  const toggleId = triggerTestId ?? `${id}-toggle`;
  return (
    <section data-testid={id} aria-labelledby={`${id}-title`} className="group/section flex flex-col pt-3">
      <div className="flex h-7 items-center gap-1 pr-1">
        <h2 id={`${id}-title`} className="min-w-0 flex-1">
          <button
            type="button"
            id={toggleId}
            data-testid={toggleId}
            aria-expanded={open}
            aria-controls={`${id}-content`}
            onClick={() => setOpen((current) => !current)}
            className={mergeClassNames(
              'group/toggle flex h-6 items-center gap-1 rounded-md px-2 text-xs font-medium text-faint hover:text-foreground',
              FOCUS_RING_CLASSES,
            )}
          >
            {label}
            <ChevronDown
              aria-hidden="true"
              className={mergeClassNames(
                'size-3 opacity-0 transition-transform group-hover/toggle:opacity-100 group-focus-visible/toggle:opacity-100',
                !open && '-rotate-90',
              )}
            />
          </button>
        </h2>
        {action}
      </div>
      <div id={`${id}-content`} data-testid={`${id}-content`} hidden={!open} aria-hidden={!open || undefined} inert={!open || undefined}>
        {children}
      </div>
    </section>
  );
}

export interface SidebarListSkeletonProps {
  testId: string;
  label: string;
  rows?: number;
}

export function SidebarListSkeleton({ testId, label, rows = 3 }: SidebarListSkeletonProps) {
  const { t } = useTexts('common');
  const count = Math.min(3, Math.max(1, rows));
  return (
    <div data-testid={testId} className="flex flex-col gap-1 px-2 py-1">
      <span role="status" className="sr-only">
        {t('shell.loading', { label })}
      </span>
      {Array.from({ length: count }, (_, index) => (
        <Skeleton key={index} className={mergeClassNames('h-5 rounded-md', index % 2 === 1 ? 'w-2/3' : 'w-5/6')} />
      ))}
    </div>
  );
}

export function SidebarEmptyText({ children, testId }: { children: ReactNode; testId?: string }) {
  return (
    <p data-testid={testId} className="px-2 py-1 text-xs text-faint">
      {children}
    </p>
  );
}

