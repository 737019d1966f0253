// The project filter loads on demand: only the list pages show it, and they load after the start.
// Until its code is in, a still button with the chosen project's name holds its place; if the code
// fails to load, a button of the same size offers a reload, so the toolbar keeps its shape.
import { ChevronDown } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { Button } from '../../platform/ui';
import type { ProjectFilterPopoverProps } from './projectFilterOptions';
import { PROJECT_FILTER_TEXTS as TEXTS } from './projectFilterTexts';

export const projectFilterModule = onDemandModule(() => import('./ProjectFilterPopover'));

function ProjectFilterLoading({ projects, value }: ProjectFilterPopoverProps) {
  const chosen = projects.find((project) => project.id === value) ?? null;
  return (
    <Button variant="outline" size="sm" disabled aria-label={TEXTS.label} className="max-w-48">
      <span className="min-w-0 truncate">{chosen?.name ?? TEXTS.all}</span>
      <ChevronDown aria-hidden="true" />
    </Button>
  );
}

function ProjectFilterLoadFailed() {
  const { t } = useTexts('common');
  return (
    <Button variant="outline" size="sm" title={t('onDemandLoadFailed.title')} onClick={() => window.location.reload()} className="max-w-48">
      <span className="min-w-0 truncate">{t('onDemandLoadFailed.reload')}</span>
    </Button>
  );
}

export const ProjectFilterOnDemand = projectFilterModule.view(
  (module) => module.ProjectFilterPopover,
  (props: ProjectFilterPopoverProps) => <ProjectFilterLoading {...props} />,
  () => <ProjectFilterLoadFailed />,
);
