// "/projects" until the projects page is built: the names of the project list, with the create
// dialog, and the edit dialog for the projects the user may manage.
import { Plus } from 'lucide-react';
import { useState } from 'react';
import { Alert, AlertDescription, Button, LoadingIndicator, ProjectIcon, toast, useTexts } from '../../platform';
import { CreateProjectDialog } from './CreateProjectDialog';
import { EditProjectDialog } from './EditProjectDialog';
import type { Project } from './projectRecords';
import { useProjects } from './ProjectsContext';
import { PROJECT_MENU_TEXTS } from './projectsTexts';

export function ProjectsPage() {
  const { t } = useTexts('projects');
  const { projects, error, reload } = useProjects();
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Project | null>(null);

  const saved = async () => {
    await reload();
    setEditing(null);
    toast.success(t('edit.saved'));
  };

  return (
    <div data-slot="projects-page" className="flex min-h-0 flex-1 flex-col overflow-y-auto bg-background text-foreground">
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 px-6 py-10">
        <header className="flex items-center justify-between gap-4">
          <h1 className="text-2xl font-semibold tracking-tight">{t('title')}</h1>
          <Button type="button" onClick={() => setCreating(true)} disabled={projects === null}>
            <Plus aria-hidden="true" />
            {t('newProject')}
          </Button>
        </header>
        {error && projects === null ? (
          <Alert variant="destructive" className="flex items-center justify-between gap-3">
            <AlertDescription>{t('loadFailed')}</AlertDescription>
            <Button type="button" variant="outline" size="sm" onClick={() => void reload()}>
              {t('retry')}
            </Button>
          </Alert>
        ) : projects === null ? (
          <LoadingIndicator message={t('loading.projects')} />
        ) : projects.length === 0 ? (
          <p className="text-muted-foreground">{t('empty.title')}</p>
        ) : (
          <ul aria-label={t('title')} className="flex flex-col divide-y divide-border rounded-(--card-radius) border bg-card">
            {projects.map((project, index) => (
              <li key={project.id} className="flex items-center gap-3 px-4 py-3">
                <ProjectIcon appearance={project.appearance} className="size-5 text-lg" />
                <span id={`project-name-${String(index)}`} className="min-w-0 flex-1 truncate font-medium">
                  {project.name}
                </span>
                {project.canManageAccess && (
                  <Button
                    type="button"
                    variant="ghost"
                    size="sm"
                    aria-describedby={`project-name-${String(index)}`}
                    onClick={() => setEditing(project)}
                  >
                    {PROJECT_MENU_TEXTS.editDetails}
                  </Button>
                )}
              </li>
            ))}
          </ul>
        )}
      </div>
      <CreateProjectDialog open={creating} onClose={() => setCreating(false)} />
      {editing && <EditProjectDialog key={editing.id} project={editing} onClose={() => setEditing(null)} onSaved={saved} />}
    </div>
  );
}
