import { useParams } from 'react-router';
import { RoutePlaceholder } from '../../platform';
import { ProjectCloneStatus } from './CloneStatusViews';

/** The project's overview; it stands in until the overview is built, with the clone's progress of the project. */
export function ProjectHubPage() {
  const { id } = useParams();
  return (
    <>
      {id !== undefined && (
        <div className="px-6 pt-6">
          <ProjectCloneStatus projectId={id} />
        </div>
      )}
      <RoutePlaceholder name="ProjectHubPage" />
    </>
  );
}
