// The project chooser of a chat that has no project yet: a trigger with the chosen project, a
// popover that searches the project list, and "New Project", a dialog that creates a project and
// chooses it.
import { Check, FolderPlus, Search, X } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { Button, Input, mergeClassNames, Popover, PopoverContent, PopoverTrigger, ProjectIcon, toast } from '../../platform/ui';
import type { CreateProjectDialogFace } from './CreateProjectDialog';
import { type Project } from './projectRecords';
import { useProjects } from './ProjectsContext';

// The projects' creation dialog loads after the page's first paint (the new chat page does not
// carry it) and shows only while it is open. It opens once its code is in; when the code cannot be
// loaded, a toast says so and the composer's row stays as it was.
const creationDialog = onDemandModule(() => import('./CreateProjectDialog'));
const CreateProjectDialogOnDemand = creationDialog.view((module) => module.CreateProjectDialog);

export const PROJECT_SEARCH_MAX_LENGTH = 200;

export interface ProjectPickerChipProps {
  projectId: string | null;
  /** The member's choice: the project's id (null to clear) and, when known, its name. */
  onChange: (projectId: string | null, projectName?: string) => void;
  /** The name of the given project, once the list knows it; no choice is made by it. */
  onNameKnown?: (projectId: string, projectName: string) => void;
  appearance?: 'chip' | 'docked';
}

/** The projects whose name holds the trimmed search, letter case aside. */
export function matchingProjects(projects: readonly Project[], search: string): Project[] {
  const needle = search.trim().toLocaleLowerCase();
  return needle === '' ? [...projects] : projects.filter((project) => project.name.toLocaleLowerCase().includes(needle));
}

export function ProjectPickerChip({ projectId, onChange, onNameKnown, appearance = 'chip' }: ProjectPickerChipProps) {
  const { t } = useTexts('chat');
  const { t: common } = useTexts('common');
  const { projects, error: listFailed } = useProjects();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  useEffect(() => creationDialog.preloadWhenIdle(), []);
  const triggerRef = useRef<HTMLButtonElement>(null);
  // The trigger takes the focus back once the dialog has closed: while the modal dialog is open,
  // the rest of the page is inert and cannot take it.
  const focusTriggerOnClose = useRef(false);
  useEffect(() => {
    if (creating || !focusTriggerOnClose.current) return;
    focusTriggerOnClose.current = false;
    triggerRef.current?.focus();
  }, [creating]);
  const creationFace: CreateProjectDialogFace = {
    testId: 'choose-project-create-dialog',
    errorTestId: 'choose-project-create-error',
    title: t('projectPicker.dialogTitle'),
    close: t('projectPicker.close'),
    name: t('projectPicker.name'),
    namePlaceholder: t('projectPicker.namePlaceholder'),
    description: t('projectPicker.description'),
    descriptionPlaceholder: t('projectPicker.descriptionPlaceholder'),
    cancel: t('projectPicker.cancel'),
    submit: t('projectPicker.submit'),
    nameRequired: t('projectPicker.nameRequired'),
    createFailed: t('projectPicker.createFailed'),
  };
  const chosen = projects?.find((project) => project.id === projectId) ?? null;
  const shown = matchingProjects(projects ?? [], search);
  const docked = appearance === 'docked';

  // The chosen project's name, once the list knows it.
  const chosenName = chosen?.name;
  useEffect(() => {
    if (projectId !== null && chosenName !== undefined) onNameKnown?.(projectId, chosenName);
    // Only a newly learnt name is reported, not every new callback.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [projectId, chosenName]);

  const changeOpen = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch('');
  };
  const choose = (project: Project) => {
    onChange(project.id, project.name);
    changeOpen(false);
  };
  const startCreating = () => {
    changeOpen(false);
    creationDialog.load().then(
      () => setCreating(true),
      () =>
        toast.error(common('onDemandLoadFailed.title'), common('onDemandLoadFailed.description'), {
          label: common('onDemandLoadFailed.reload'),
          onClick: () => window.location.reload(),
        }),
    );
  };
  const stopCreating = () => {
    focusTriggerOnClose.current = true;
    setCreating(false);
  };
  // Keys other than Escape stay with the search field (the popover's own keys do not move the focus).
  const keepKeysInField = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape') event.stopPropagation();
  };
  // A project the loaded list does not hold reads as no choice rather than loading for ever.
  const listLoading = projects === null && !listFailed;
  const label = chosen?.name ?? (projectId !== null && listLoading ? '…' : docked ? t('projectPicker.select') : t('projectPicker.choose'));

  return (
    <div className="flex items-center gap-1">
      <Popover open={open} onOpenChange={changeOpen}>
        <PopoverTrigger asChild>
          <Button
            ref={triggerRef}
            type="button"
            id="choose-project-chip"
            data-testid="choose-project-chip"
            variant={docked ? 'ghost' : 'outline'}
            size="sm"
            className={mergeClassNames('max-w-64 gap-1.5', docked ? 'text-muted-foreground' : 'rounded-pill')}
          >
            <ProjectIcon appearance={chosen?.appearance ?? null} />
            <span className="min-w-0 truncate">{label}</span>
          </Button>
        </PopoverTrigger>
        <PopoverContent side="top" align="start" data-testid="choose-project-popover" aria-label={t('projectPicker.group')} className="flex w-72 flex-col gap-2 p-2">
          <div className="relative">
            <Search aria-hidden="true" className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-muted-foreground" />
            <Input
              aria-label={t('projectPicker.search')}
              placeholder={t('projectPicker.search')}
              value={search}
              maxLength={PROJECT_SEARCH_MAX_LENGTH}
              onChange={(event) => setSearch(event.target.value)}
              onKeyDown={keepKeysInField}
              className="h-8 pr-8 pl-8"
            />
            {search !== '' ? (
              <button
                type="button"
                aria-label={t('projectPicker.clearSearch')}
                onClick={() => setSearch('')}
                className="absolute top-1/2 right-1.5 -translate-y-1/2 rounded-sm p-1 text-muted-foreground hover:text-foreground focus-visible:outline-2 focus-visible:outline-ring"
              >
                <X aria-hidden="true" className="size-3.5" />
              </button>
            ) : null}
          </div>
          <div role="group" aria-label={t('projectPicker.group')} className="flex max-h-64 flex-col overflow-y-auto">
            <p aria-hidden="true" className="px-2 py-1 text-xs font-medium text-muted-foreground">
              {t('projectPicker.group')}
            </p>
            {shown.length === 0 ? (
              <p className="px-2 py-1.5 text-sm text-muted-foreground">{search.trim() !== '' ? t('projectPicker.noMatches') : t('projectPicker.none')}</p>
            ) : (
              shown.map((project) => (
                <button
                  key={project.id}
                  type="button"
                  data-testid={`choose-project-option-${project.id}`}
                  aria-pressed={project.id === projectId}
                  onClick={() => choose(project)}
                  className="flex items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm hover:bg-accent focus-visible:outline-2 focus-visible:outline-ring"
                >
                  <ProjectIcon appearance={project.appearance ?? null} />
                  <span className="min-w-0 flex-1 truncate">{project.name}</span>
                  {project.id === projectId ? <Check aria-hidden="true" className="size-4" /> : null}
                </button>
              ))
            )}
          </div>
          <button
            type="button"
            data-testid="choose-project-create"
            onClick={startCreating}
            className="flex items-center gap-2 rounded-sm border-t border-border px-2 py-1.5 text-left text-sm hover:bg-accent focus-visible:outline-2 focus-visible:outline-ring"
          >
            <FolderPlus aria-hidden="true" className="size-4" />
            {t('projectPicker.create')}
          </button>
        </PopoverContent>
      </Popover>
      {docked && projectId !== null ? (
        <Button type="button" variant="ghost" size="icon" aria-label={t('projectPicker.clear')} onClick={() => onChange(null)} className="size-7">
          <X aria-hidden="true" />
        </Button>
      ) : null}
      {creating ? (
        <CreateProjectDialogOnDemand
          open
          face={creationFace}
          onClose={stopCreating}
          onCreated={(id, name) => {
            stopCreating();
            onChange(id, name);
          }}
        />
      ) : null}
    </div>
  );
}
