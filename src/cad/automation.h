#pragma once
// The automation interface of the built-in CAD application. Classes and
// members carry the automation names the design commands call, so a
// generator reads as it would against any CAD program's automation model.
//
// Entities are handles (drawing + id), never heap objects: a plate holds
// millions of dots.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace parvel::cad {

struct CadPoint {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const CadPoint&, const CadPoint&) = default;
};

class Drawing;
class Document;
class Application;

enum class EntityType : std::uint8_t { Circle, Ellipse, Polyline, Line, Arc };

class Entity {
 public:
  Entity() = default;
  Entity(Drawing* drawing, std::uint32_t id) : drawing_(drawing), id_(id) {}
  bool isNull() const { return drawing_ == nullptr; }
  std::uint32_t id() const { return id_; }
  Drawing* drawing() const { return drawing_; }
  EntityType type() const;

  double Radius() const;     // circles; 0 for every other type
  CadPoint Center() const;   // circles and ellipses; first vertex otherwise
  void setClosed(bool closed);          // polylines
  void setConstantWidth(double width);  // polylines
  void Update();                        // redraw this entity in the view
  // Copies as a CAD array does: the original stays at row 1, column 1, level 1;
  // copies step by rowDistance in Y, columnDistance in X, levelDistance in Z.
  // Returns the new entities, row by row within each level... in creation order.
  std::vector<Entity> ArrayRectangular(int rows, int columns, int levels, double rowDistance,
                                       double columnDistance, double levelDistance);
  // Adds a mirrored copy about the line through p1 and p2; returns it.
  Entity Mirror(const CadPoint& p1, const CadPoint& p2);

  friend bool operator==(const Entity&, const Entity&) = default;

 private:
  Drawing* drawing_ = nullptr;
  std::uint32_t id_ = 0;
};

class ModelSpace {
 public:
  explicit ModelSpace(Document* doc) : doc_(doc) {}
  Entity AddCircle(const CadPoint& center, double radius);
  Entity AddEllipse(const CadPoint& center, const CadPoint& majorAxis, double radiusRatio);
  // Flat list x1, y1, x2, y2, ...
  Entity AddLightweightPolyline(const std::vector<double>& vertices);
  std::size_t Count() const;
  Document* document() const { return doc_; }

 private:
  Document* doc_;
};

class Utility {
 public:
  explicit Utility(Document* doc) : doc_(doc) {}
  // Asks for a point with the prompt on the command line; nullopt when the
  // user cancels (Esc). The caller ends its command quietly then.
  std::optional<CadPoint> GetPoint(const QString& prompt);
  CadPoint PolarPoint(const CadPoint& point, double angle, double distance) const;
  void Prompt(const QString& text);
  // Asks for a line of text (a number, a selection) on the command line;
  // nullopt when the user cancels. An empty text is Enter alone.
  std::optional<QString> GetString(const QString& prompt);

 private:
  Document* doc_;
};

class SelectionSet {
 public:
  explicit SelectionSet(Document* doc) : doc_(doc) {}
  void Clear();
  // Mode 7 (crossing polygon): every entity inside the polygon or crossing its
  // edge, judged on the entity's real outline, in drawing order.
  void SelectByPolygon(int mode, const std::vector<double>& vertices);
  int Count() const { return int(items_.size()); }
  Entity Item(int index) const { return items_.at(std::size_t(index)); }

 private:
  Document* doc_;
  std::vector<Entity> items_;
};

class Document {
 public:
  Document(Application* app, QString path);
  ~Document();
  Utility* utility() { return &utility_; }
  ModelSpace* modelSpace() { return &modelSpace_; }
  SelectionSet* ActiveSelectionSet() { return &selection_; }
  // Runs the text as typed on the command line: "re\r" regenerates, "U",
  // "UNDO" and "REDO" step through the undo history, the dot-editing
  // commands run by name or by a menu item's LISP line, and anything else
  // goes to the window's command handler; "" does nothing.
  void SendCommand(const QString& text);
  // Undoes (redoes) the last editing command; false when there is none.
  bool Undo();
  bool Redo();
  // Closes this drawing; asks first when it has unsaved changes. Returns
  // false when the user cancelled.
  bool Close();

  Drawing& drawing() { return *drawing_; }
  const Drawing& drawing() const { return *drawing_; }
  Application* application() const { return app_; }
  const QString& path() const { return path_; }  // empty for an unsaved new drawing
  void setPath(const QString& path) { path_ = path; }
  QString displayName() const;
  bool isModified() const;
  void setModified(bool modified);

 private:
  Application* app_;
  QString path_;
  std::unique_ptr<Drawing> drawing_;
  Utility utility_{this};
  ModelSpace modelSpace_{this};
  SelectionSet selection_{this};
  std::uint64_t savedRevision_ = 0;  // drawing revision when last opened or saved
  bool markedModified_ = false;
};

class Documents {
 public:
  explicit Documents(Application* app) : app_(app) {}
  Document* Add();                       // new empty drawing, made active
  // Opens a DXF and makes it active; nullptr (with a message naming the file
  // through the host) when it is not a readable DXF.
  Document* Open(const QString& path);
  int Count() const;

 private:
  Application* app_;
};

// What the application needs from its window. The GUI window implements it;
// a headless host serves tests and the batch tool.
class CadHost {
 public:
  virtual ~CadHost() = default;
  virtual std::optional<CadPoint> getPoint(const QString& prompt) = 0;
  // A line typed (or a selection made in the view) in answer to the prompt;
  // nullopt when cancelled.
  virtual std::optional<QString> getText(const QString& /*prompt*/) { return std::nullopt; }
  virtual void commandLine(const QString& text) = 0;  // a line on the command line
  virtual void regenerate() = 0;
  virtual void zoomExtents() = 0;
  virtual void entitiesChanged() = 0;       // drawing content changed; repaint lazily
  virtual void activeDocumentChanged() = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setWindowState(int state) = 0;  // 3 maximised, as the automation value
  virtual void bringToFront() = 0;
  virtual long long windowHandle() const = 0;
  // "图形已修改，是否保存？": 0 save, 1 don't save, 2 cancel.
  virtual int askSaveChanges(Document& doc) = 0;
  // Save with a file dialog when the drawing has no path; false when it failed or was cancelled.
  virtual bool saveDocument(Document& doc) = 0;
  virtual void showError(const QString& text) = 0;
  // Commands the command line does not know itself (dot-editing commands).
  virtual bool runCommand(Document& /*doc*/, const QString& /*command*/) { return false; }
};

class Application {
 public:
  explicit Application(CadHost* host = nullptr);
  ~Application();
  Document* ActiveDocument() { return active_; }
  long long HWND() const;
  Documents* documents() { return &documents_; }
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  int WindowState() const { return windowState_; }
  void setWindowState(int state);
  void ZoomExtents();

  // Where the program lives: the one place the LISP line may load
  // "parvel.vlx" from (the drawing's own dot-editing commands).
  const QString& programDirectory() const { return programDirectory_; }
  void setProgramDirectory(const QString& dir) { programDirectory_ = dir; }

  CadHost* host() const { return host_; }
  void setHost(CadHost* host) { host_ = host; }
  const std::vector<std::unique_ptr<Document>>& allDocuments() const { return docs_; }
  void setActive(Document* doc);
  // Removes a document (after Close); activates another or none.
  void removeDocument(Document* doc);
  Document* adoptDocument(std::unique_ptr<Document> doc);

 private:
  friend class Documents;
  CadHost* host_;
  Documents documents_{this};
  std::vector<std::unique_ptr<Document>> docs_;
  Document* active_ = nullptr;
  bool visible_ = true;
  int windowState_ = 1;
  QString programDirectory_;
};

}  // namespace parvel::cad
