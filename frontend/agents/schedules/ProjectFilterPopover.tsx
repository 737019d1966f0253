// The project filter of the list pages (schedules, Apps, sessions): a button with the chosen
// project's name that opens a searchable list with "All projects" first.
import { Check, ChevronDown } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { Button, Popover, PopoverContent, PopoverTrigger, ProjectIcon, mergeClassNames } from '../../platform/ui';
import { matchingProjects, type ProjectFilterPopoverProps } from './projectFilterOptions';
import { PROJECT_FILTER_SEARCH_MAX_LENGTH, PROJECT_FILTER_TEXTS as TEXTS } from './projectFilterTexts';

export function ProjectFilterPopover({ projects, value, onChange, testIdPrefix = 'project' }: ProjectFilterPopoverProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const chosen = projects.find((project) => project.id === value) ?? null;
  const shown = matchingProjects(projects, search);
  const id = (part: string) => `${testIdPrefix}-project-filter${part}`;
  const openChange = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch('');
  };
  const choose = (projectId: string) => {
    onChange(projectId);
    openChange(false);
  };
  const option = (projectId: string, name: string, icon: ReactNode) => (
    <li key={projectId || 'all'}>
      <button
        type="button"
        aria-current={value === projectId ? 'true' : undefined}
        onClick={() => choose(projectId)}
        className={mergeClassNames(
          'flex h-8 w-full items-center gap-2 rounded-sm px-2 text-left text-sm outline-none hover:bg-(--list-item-highlight) focus-visible:bg-(--list-item-highlight) focus-visible:ring-2 focus-visible:ring-ring',
        )}
        data-testid={id(`-option-${projectId || 'all'}`)}
      >
        {icon}
        <span className="min-w-0 flex-1 truncate">{name}</span>
        {value === projectId && <Check aria-hidden="true" className="size-4" />}
      </button>
    </li>
  );
  return (
    <Popover open={open} onOpenChange={openChange}>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" aria-label={TEXTS.label} title={TEXTS.label} className="max-w-48" data-testid={id('')}>
          <span className="min-w-0 truncate">{chosen?.name ?? TEXTS.all}</span>
          <ChevronDown aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="w-64 p-0" data-testid={id('-popover')}>
        <div className="border-b p-1.5">
          <input
            type="search"
            aria-label={TEXTS.search}
            placeholder={TEXTS.search}
            maxLength={PROJECT_FILTER_SEARCH_MAX_LENGTH}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            className="h-8 w-full rounded-sm bg-transparent px-2 text-sm outline-none placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring"
            data-testid={id('-search')}
          />
        </div>
        <ul className="max-h-72 overflow-y-auto p-1" aria-label={TEXTS.label}>
          {option('', TEXTS.all, <span aria-hidden="true" className="size-4" />)}
          {shown.map((project) => option(project.id, project.name, <ProjectIcon appearance={project.appearance ?? null} className="size-4" />))}
          {shown.length === 0 && (
            <li className="px-2 py-1.5 text-sm text-muted-foreground" data-testid={id('-empty')}>
              {TEXTS.noMatches}
            </li>
          )}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
