import { useLocation, useParams } from 'react-router';
import { RoutePlaceholder, onDemandModule } from '../../platform';
import { ProjectCloneStatus } from '../projects/CloneStatusViews';

const assetsPanel = onDemandModule(() => import('../documents/ProjectAssetsPanel'));
const ProjectAssetsPanelOnDemand = assetsPanel.view((module) => module.ProjectAssetsPanel);

/**
 * The project's overview; it stands in until the overview is built, with the clone's progress of
 * the project and, on "?tab=assets", the project's assets.
 */
export function ProjectHubPage() {
  const { id } = useParams();
  const { search } = useLocation();
  const assetsTab = new URLSearchParams(search).get('tab') === 'assets';
  return (
    <div data-testid="project-hub" className="flex flex-col gap-4">
      {id !== undefined && (
        <div className="px-6 pt-6">
          <ProjectCloneStatus projectId={id} />
        </div>
      )}
      {id !== undefined && assetsTab ? (
        <div className="px-6 pb-6" data-testid="project-hub-panel-assets">
          <ProjectAssetsPanelOnDemand key={id} projectId={id} />
        </div>
      ) : (
        <RoutePlaceholder name="ProjectHubPage" />
      )}
    </div>
  );
}
