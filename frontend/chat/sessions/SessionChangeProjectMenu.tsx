// The "Change Project" submenu of a session's menu: a search field over the member's projects, the
// current project marked and disabled, every project disabled while a change runs.
import { Check, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { DropdownMenuItem, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger, ProjectIcon } from '../../platform/ui';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import { containsInLocale } from './localeSearch';

export const PROJECT_SEARCH_MAX_LENGTH = 200;

export interface SessionChangeProjectMenuProps {
  sessionId: string;
  currentProjectId: string | null;
  /** null while the projects load. */
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  isChanging: boolean;
  onChangeProject: (project: ChatProjectOption) => void;
}

const ENABLED_ITEMS = '[role="menuitem"]:not([data-disabled])';

export function SessionChangeProjectMenu({
  sessionId,
  currentProjectId,
  projects,
  projectsError,
  isChanging,
  onChangeProject,
}: SessionChangeProjectMenuProps) {
  const { t } = useTexts('sidebar');
  const locale = useUiLanguage();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const searchRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => searchRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const items = listRef.current?.querySelectorAll<HTMLElement>(ENABLED_ITEMS) ?? [];
      const target = event.key === 'ArrowDown' ? items[0] : items[items.length - 1];
      target?.focus();
    }
    // The menu would take letters for its type-ahead and Space or Enter as a choice.
    if (event.key !== 'Escape') event.stopPropagation();
  };

  const shown = projects?.filter((project) => containsInLocale(project.name, search, locale)) ?? [];
  const id = (part: string) => `session-change-project-${part}-${sessionId}`;

  return (
    <DropdownMenuSub
      open={open}
      onOpenChange={(next: boolean) => {
        setOpen(next);
        if (!next) setSearch('');
      }}
    >
      <DropdownMenuSubTrigger data-testid={`session-change-project-${sessionId}`}>{t('changeProject.trigger')}</DropdownMenuSubTrigger>
      <DropdownMenuSubContent data-testid={id('popover')} className="w-64 p-0">
        <div className="border-b p-1.5">
          <input
            ref={searchRef}
            type="search"
            aria-label={t('changeProject.search')}
            placeholder={t('changeProject.search')}
            maxLength={PROJECT_SEARCH_MAX_LENGTH}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={onSearchKey}
            className="h-8 w-full rounded-sm bg-transparent px-2 text-sm outline-none placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring"
            data-testid={id('search')}
          />
        </div>
        <div ref={listRef} className="max-h-72 overflow-y-auto p-1">
          {projectsError ? (
            <p role="alert" className="px-2 py-1.5 text-sm text-destructive" data-testid={id('error')}>
              {t('changeProject.error')}
            </p>
          ) : projects === null ? (
            <p className="flex items-center gap-2 px-2 py-1.5 text-sm text-muted-foreground" data-testid={id('loading')}>
              <Loader2 className="size-4 animate-spin" aria-hidden="true" />
              {t('changeProject.loading')}
            </p>
          ) : shown.length === 0 ? (
            <p className="px-2 py-1.5 text-sm text-muted-foreground" data-testid={id('empty')}>
              {search.trim() !== '' ? t('changeProject.noMatches') : t('changeProject.none')}
            </p>
          ) : (
            shown.map((project) => {
              const current = project.id === currentProjectId;
              return (
                <DropdownMenuItem
                  key={project.id}
                  disabled={current || isChanging}
                  title={isChanging ? t('hints.waitForChange') : current ? t('changeProject.current') : undefined}
                  onSelect={() => onChangeProject(project)}
                  data-testid={`session-change-project-option-${sessionId}-${project.id}`}
                >
                  <ProjectIcon appearance={project.appearance ?? null} className="size-4" />
                  <span className="min-w-0 flex-1 truncate">{project.name}</span>
                  {current && <Check aria-hidden="true" className="size-4" />}
                </DropdownMenuItem>
              );
            })
          )}
        </div>
      </DropdownMenuSubContent>
    </DropdownMenuSub>
  );
}
