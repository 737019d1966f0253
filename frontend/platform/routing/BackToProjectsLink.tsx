// The way back from a project's workspace: to the project's own page when the project is known,
// else to the projects list. The icon variant fits a header bar and is named for assistive technology.
import { ArrowLeft } from 'lucide-react';
import { Link } from 'react-router';
import { useTexts } from '../i18n/useTexts';
import { CHROME_CONTROL_SIZE_CLASS, chromeIconButtonClassName } from '../ui/chromeClasses';
import { mergeClassNames } from '../ui/mergeClassNames';
import { ROUTE_PATHS } from './routePaths';

export interface BackToProjectsLinkProps {
  variant?: 'icon' | 'text';
  projectId?: string | null | undefined;
  projectName?: string | null | undefined;
  className?: string;
}

export function backToProjectsHref(projectId: string | null | undefined): string {
  return projectId ? `${ROUTE_PATHS.projects}/${encodeURIComponent(projectId)}` : ROUTE_PATHS.projects;
}

export function BackToProjectsLink({ variant = 'text', projectId, projectName, className }: BackToProjectsLinkProps) {
  const { t } = useTexts('projects');
  const label = projectId && projectName ? t('surfaces.workspace.backToProject', { name: projectName }) : t('surfaces.workspace.backToProjects');
  const to = backToProjectsHref(projectId);
  if (variant === 'icon') {
    return (
      <Link
        data-slot="back-to-projects-link"
        data-testid="back-to-projects-link"
        to={to}
        aria-label={label}
        title={label}
        className={mergeClassNames(chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS), className)}
      >
        <ArrowLeft aria-hidden="true" />
      </Link>
    );
  }
  return (
    <Link
      data-slot="back-to-projects-link"
      data-testid="back-to-projects-link"
      to={to}
      className={mergeClassNames('text-sm text-muted-foreground underline-offset-4 hover:underline', className)}
    >
      {label}
    </Link>
  );
}
