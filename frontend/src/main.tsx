import './styles/app.css';

// The outline in index.html goes on screen first: the frame's script is a
// large module, and the web view paints nothing while it is compiled and run,
// so it is asked for only once the outline's frame has been drawn.
requestAnimationFrame(() => setTimeout(() => void import('./start'), 0));
